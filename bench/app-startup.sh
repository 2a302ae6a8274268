#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Cold start of the desktop app to its first window shown on Xvfb: the median of 10 runs, against
# a target of 300 ms. Usage: bench/app-startup.sh [APP] (default build/src/Application/dezizavure-gui)
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/src/Application/dezizavure-gui}
runs=10
target_ms=300
source tests/Application/smoke/xvfb-session.sh

[[ -x $app ]] || { echo "no app at $app; build the target dezizavure-gui first" >&2; exit 2; }
# Root sees the main window, anyone else the welcome window; either is the first window.
name="Welcome to DeziZavure"
[[ $(id -u) -eq 0 ]] && name="DeziZavure"

start_xvfb || { echo "Xvfb did not start" >&2; exit 2; }
trap 'stop_xvfb' EXIT
runtime=$(mktemp -d)
chmod 700 "$runtime"

times=()
for run in $(seq "$runs"); do
    start=$(date +%s%N)
    XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" "$app" 2>>"$runtime.log" &
    pid=$!
    # Asks the X server as fast as it answers: each question takes a few milliseconds.
    until xdotool search --onlyvisible --name "^${name}\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "run $run: the app ended before showing a window:" >&2
            cat "$runtime.log" >&2
            exit 2
        fi
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    times+=($(((end - start) / 1000000)))
done
rm -rf "$runtime" "$runtime.log"

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=$(((sorted[runs / 2 - 1] + sorted[runs / 2]) / 2))
echo "start to first window, $runs runs (ms): ${times[*]}"
echo "median: ${median} ms (target <= ${target_ms} ms)"
[[ $median -le $target_ms ]]
