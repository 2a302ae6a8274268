#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The privileged worker started with the real polkit: a system message bus and polkitd of our
# own, our action installed with the worker's path, and a rule for a test user. Granted: the
# welcome button leads to a root worker whose arguments are exactly "-root", which works for the
# test user, while the window stays the user's and shows its main window; no dezizavure-gui runs
# as root; quitting the window ends the worker. pkexec with other arguments runs nothing that
# takes them. Refused: one "Copy Rights Unsuccessful" line, the welcome window stays and says so,
# its Quit button ends the app with status 0, and no worker runs.
# The app starts the worker at its installed path, compiled in; the test puts the built worker
# there for its run (only where nothing lies there yet) and takes it away at the end.
# Changes the machine while it runs (a user, the action, a rule, the worker) and undoes it at the
# end, so it runs only where asked to (.ci/run).
# Usage: polkit-elevation.sh APP WORKER INSTALLED_WORKER POLICY SCREENSHOT_DIR
set -uo pipefail
shots=$5
here=$(dirname "$0")
source "$here/../../Application/smoke/xvfb-session.sh"
source "$here/polkit-session.sh"

skip() {
    echo "SKIP: $*"
    exit 0
}
[[ ${DEZI_ELEVATION_TEST:-} == 1 ]] ||
    skip "it changes the machine (a user, a polkit action and rule, the worker); .ci/run sets DEZI_ELEVATION_TEST=1"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/bootstrap installs it)"
done

app_pid="" app="" runtimes=()
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    polkit_cleanup
    stop_xvfb
    rm -rf "${runtimes[@]}"
    [[ -n $app ]] && rm -rf "${app%/*}"
}
trap cleanup EXIT
polkit_setup "$2" "$3" "$4"
# The test user runs the app: a copy that user can reach wherever the checkout lies.
app=$(reachable_copy "$(readlink -f "$1")") || skip "could not copy the app for the test user"

start_xvfb || skip "Xvfb did not start"
mkdir -p "$shots"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Starts the app as the test user and presses the welcome window's button.
start_and_press() {
    local log=$1 runtime welcome
    runtime=$(private_runtime_dir "$user")
    runtimes+=("$runtime")
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" PATH=/usr/bin:/bin "$app" 2>"$log" &
    app_pid=$!
    welcome=$(await_window "Welcome to DeziZavure") ||
        { fail "no welcome window for $user ($(xvfb_state)): $(cat "$log")"; return 1; }
    # The button's middle, in the welcome window's own coordinates.
    xdotool mousemove --window "$welcome" 306 264 click 1
}

# Granted.
rule_answers YES
log=$(mktemp)
if start_and_press "$log"; then
    if main=$(await_window "DeziZavure" 30); then
        import -window "$main" "$shots/elevated-main.png"
        root_pid=$(relaunched_instances | head -n1)
        if [[ -z $root_pid ]]; then
            fail "the main window is not driving a root worker that works for $user"
        else
            arguments=$(tr '\0' '\n' <"/proc/$root_pid/cmdline")
            [[ $arguments == "$worker"$'\n'"-root" ]] || fail "the worker was started with: $arguments"
            [[ $(stat -c %u "/proc/$root_pid") == 0 ]] || fail "the worker is not root's"
        fi
        root_windows=$(pgrep -x -u 0 dezizavure-gui)
        [[ -z $root_windows ]] || fail "a dezizavure-gui runs as root: $root_windows"
        [[ $(stat -c %u "/proc/$app_pid") == "$uid" ]] || fail "the app no longer runs as $user"
        # Quitting the window closes the worker's input, which ends it.
        xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null ||
            xdotool key --window "$main" ctrl+q
        timeout 30 tail --pid="$app_pid" -f /dev/null
        if [[ -n $root_pid ]]; then
            for _ in $(seq 10); do
                kill -0 "$root_pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -0 "$root_pid" 2>/dev/null && fail "the worker still runs a second after the window quit"
        fi
    else
        fail "no main window after elevation ($(xvfb_state)); the app said: $(cat "$log")"
    fi
    kill "$app_pid" 2>/dev/null
    wait "$app_pid"
    status=$?
    [[ $status -eq 0 ]] || fail "the app ended with $status"
    relaunched_instances | xargs -r kill
fi
app_pid=""

# pkexec run by the test user itself (from a shell of that user's, which polkit takes as the
# subject). The action pins the first argument: with "-root" first, pkexec picks our granted
# action and the worker refuses what follows; with anything else first the action is not ours
# but polkit's default one, which wants an administrator (no agent here), so nothing runs.
said=$(mktemp)
pkexec_as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
        bash -c 'pkexec "$@"; status=$?; exit $status' pkexec "$worker" "$@" >/dev/null 2>"$said"
}
refusal="^dezizavure-worker: started by the desktop app only"
pkexec_as_user -root -platform marked
status=$?
[[ $status -eq 2 ]] && grep -q "$refusal" "$said" ||
    fail "pkexec $worker -root -platform marked: status $status: $(cat "$said")"
pkexec_as_user -platform marked -root
status=$?
[[ $status -eq 127 ]] && ! grep -q "$refusal" "$said" ||
    fail "pkexec took our action for another first argument: status $status: $(cat "$said")"
rm -f "$said"

# Refused.
rule_answers NO
if start_and_press "$log"; then
    # The refusal is said in the welcome window, which stays for another try or to quit.
    for _ in $(seq 300); do
        grep -q "^Copy Rights Unsuccessful: " "$log" && break
        sleep 0.1
    done
    if welcome=$(await_window "Welcome to DeziZavure" 10); then
        sleep 0.5
        import -window "$welcome" "$shots/elevation-refused.png"
        # Quit, beside the button that tries again.
        xdotool mousemove --window "$welcome" 110 264 click 1
    else
        fail "refused: the welcome window did not stay"
    fi
    timeout 30 tail --pid="$app_pid" -f /dev/null
    wait "$app_pid"
    status=$?
    [[ $status -eq 0 ]] || fail "refused: the instance ended with $status"
    lines=$(grep -c "^Copy Rights Unsuccessful: " "$log")
    [[ $lines -eq 1 ]] || fail "refused: $lines 'Copy Rights Unsuccessful' lines in: $(cat "$log")"
    [[ -z $(relaunched_instances) ]] || fail "refused, yet a root worker runs"
fi
app_pid=""
rm -f "$log"

[[ $failures -eq 0 ]] && echo "PASS: granted: the user's window drives a root worker started with '-root' for uid $uid, no root window, the worker ends with the window; other arguments refused by the worker or by polkit; refusal logged once, exit 0"
exit $((failures > 0))
