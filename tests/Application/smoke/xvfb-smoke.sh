#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real binary on a real X server: as root it shows the main window, as an ordinary user the
# welcome window; a second start by the same user brings the first forward and ends, and Ctrl+Q
# ends the first. A screenshot of each window is saved. What each instance writes on standard
# error is kept: a sanitized build (scripts/test-sanitized asan) halts on its first report, and
# any report fails the test. Usage: xvfb-smoke.sh APP SCREENSHOT_DIR
set -uo pipefail
app=$1
shots=$2
here=$(dirname "$0")
source "$here/xvfb-session.sh"
mkdir -p "$shots"

for tool in Xvfb xdotool import setpriv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
        exit 0
    fi
done
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: starting the app as root and as another user needs root"
    exit 0
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# end_instance PID FOLDER: ends an app instance and removes its runtime folder.
end_instance() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    rm -rf "$2"
}

# check_log NAME: fails on a sanitizer report in what the instance NAME wrote, and shows it.
check_log() {
    if grep -qE "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$logs/$1"; then
        fail "the $1 instance has a sanitizer report:"
        grep -E -A30 "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$logs/$1" | head -n 60
    fi
}

copy=$(reachable_copy "$app") || { echo "FAIL: could not copy the app for another user"; exit 1; }
logs=$(mktemp -d)
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
trap 'stop_xvfb; rm -rf "${copy%/*}" "$logs"' EXIT

# The waits are generous: a sanitized build starts several times slower, more so on a busy machine.
patience=60

# As root: the main window, a second start hands over and ends, and Ctrl+Q quits. Quitting runs
# every window's teardown and, in a sanitized build, the leak check.
runtime=$(private_runtime_dir root)
XDG_RUNTIME_DIR=$runtime LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" \
    "$app" 2>"$logs/root" &
app_pid=$!
if main=$(await_window "DeziZavure" "$patience"); then
    import -window "$main" "$shots/xvfb-main-root.png"
    XDG_RUNTIME_DIR=$runtime timeout "$patience" "$app" 2>"$logs/second"
    status=$?
    [[ $status -eq 0 ]] || fail "a second start did not end with 0 (status $status)"
    kill -0 "$app_pid" 2>/dev/null || fail "the first instance ended when a second one started"
    [[ -z $(xdotool search --name "^Welcome to DeziZavure\$" 2>/dev/null) ]] ||
        fail "root was shown the welcome window"
    xdotool windowfocus --sync "$main" key ctrl+q
    if timeout "$patience" tail --pid="$app_pid" -f /dev/null; then
        wait "$app_pid"
        status=$?
        [[ $status -eq 0 ]] || fail "Ctrl+Q ended the app with status $status"
    else
        fail "Ctrl+Q did not end the app"
    fi
else
    fail "root was not shown the main window ($(xvfb_state)); the app wrote:"
    head -n 40 "$logs/root"
fi
end_instance "$app_pid" "$runtime"
check_log root
check_log second

# As an ordinary user: only the welcome window.
runtime=$(private_runtime_dir nobody)
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" "$copy" 2>"$logs/user" &
app_pid=$!
if welcome=$(await_window "Welcome to DeziZavure" "$patience"); then
    import -window "$welcome" "$shots/xvfb-welcome-user.png"
    [[ -z $(xdotool search --onlyvisible --name "^DeziZavure\$" 2>/dev/null) ]] ||
        fail "an ordinary user was shown the main window"
else
    fail "an ordinary user was not shown the welcome window ($(xvfb_state)); the app wrote:"
    head -n 40 "$logs/user"
fi
end_instance "$app_pid" "$runtime"
check_log user

if [[ $failures -eq 0 ]]; then
    echo "PASS: main window for root, welcome window for an ordinary user; screenshots in $shots"
fi
exit $((failures > 0))
