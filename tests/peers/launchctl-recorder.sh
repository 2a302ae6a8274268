#!/bin/sh
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Stand-in for launchctl: records each call's arguments beside itself in "launchctl.calls",
# every argument ended by a NUL byte and every call by a record separator (0x1e), so arguments
# with blanks or newlines arrive exactly as they were passed.
record="$(dirname "$0")/launchctl.calls"
for argument in "$@"; do
    printf '%s\0' "$argument" >> "$record"
done
printf '\036' >> "$record"
exit 0
