#!/bin/sh
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Stand-in for pkcheck: records its arguments beside itself in "pkcheck.calls" (one per line) and
# answers with the exit status written in "pkcheck.status" (0, granted, when there is none).
here="$(dirname "$0")"
printf '%s\n' "$@" > "$here/pkcheck.calls"
status=0
[ -f "$here/pkcheck.status" ] && status=$(cat "$here/pkcheck.status")
exit "$status"
