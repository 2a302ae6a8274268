#!/bin/sh
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Stand-in for pkexec: records the program and its arguments beside itself in "pkexec.calls" (one
# per line) and the id of the process that started it in "pkexec.parent", then waits a moment as
# the real one does while it asks polkit, and ends without starting anything.
here="$(dirname "$0")"
printf '%s\n' "$@" > "$here/pkexec.calls.partial"
echo "$PPID" > "$here/pkexec.parent"
sleep 0.3
mv "$here/pkexec.calls.partial" "$here/pkexec.calls"
# A status written beside it is what it ends with, as the real one ends with 126 when the dialog
# was dismissed.
if [ -f "$here/pkexec.status" ]; then exit "$(cat "$here/pkexec.status")"; fi
