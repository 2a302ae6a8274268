#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The privileged relaunch with the real polkit: a system message bus and polkitd of our own, our
# action installed with the app's path, and a rule for a test user. Granted: the welcome button
# leads to a root instance whose arguments are exactly "-root", which works for the test user and
# shows its main window; pkexec with other arguments runs nothing that takes them. Refused: one
# "Copy Rights Unsuccessful" line, the welcome window stays and says so, and its Quit button ends
# the instance with status 0.
# Changes the machine while it runs (a user, the action, a rule) and undoes it at the end, so it
# runs only where asked to (.ci/run). Usage: polkit-elevation.sh APP POLICY SCREENSHOT_DIR
set -uo pipefail
policy=$2
shots=$3
here=$(dirname "$0")
source "$here/../../Application/smoke/xvfb-session.sh"

user=dezizavure-test
home=/tmp/dezizavure-test-home
action_file=/usr/share/polkit-1/actions/com.tolvane.dezizavure.run.policy
rule_file=/etc/polkit-1/rules.d/00-dezizavure-test.rules
polkitd=/usr/lib/polkit-1/polkitd

skip() {
    echo "SKIP: $*"
    exit 0
}
[[ ${DEZI_ELEVATION_TEST:-} == 1 ]] ||
    skip "it changes the machine (a user, a polkit action and rule); .ci/run sets DEZI_ELEVATION_TEST=1"
[[ $(id -u) -eq 0 ]] || skip "starting polkitd and a system bus needs root"
for tool in dbus-daemon dbus-send pkexec pkcheck Xvfb xdotool setpriv useradd import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/bootstrap installs it)"
done
[[ -x $polkitd ]] || skip "$polkitd is missing (package polkitd)"
[[ -u $(command -v pkexec) ]] || skip "pkexec is not setuid root"
[[ -e $action_file || -e $rule_file ]] && skip "an earlier run left $action_file or $rule_file"

bus_pid="" polkitd_pid="" created_user=0 app_pid="" uid="" app="" runtimes=()
# The root instances that work for the test user, and no others.
relaunched_instances() {
    local pid
    for pid in $(pgrep -x -u 0 dezizavure-gui); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "PKEXEC_UID=$uid" && echo "$pid"
    done
}
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $uid ]] && relaunched_instances | xargs -r kill 2>/dev/null
    [[ -n $polkitd_pid ]] && kill "$polkitd_pid" 2>/dev/null
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
    stop_xvfb
    rm -f "$action_file" "$rule_file"
    if [[ $created_user -eq 1 ]]; then
        pkill -u "$user" 2>/dev/null
        sleep 0.2
        userdel "$user" 2>/dev/null || echo "note: could not remove the test user $user"
    fi
    rm -rf "$home" "${runtimes[@]}"
    [[ -n $app ]] && rm -rf "${app%/*}"
}
trap cleanup EXIT
# The test user runs the app, and polkit names it in the action: both use a copy that user can
# reach wherever the checkout lies.
app=$(reachable_copy "$(readlink -f "$1")") || skip "could not copy the app for the test user"

# The system bus: the machine's own when it runs, else one of ours.
if ! dbus-send --system --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetId >/dev/null 2>&1; then
    mkdir -p /run/dbus
    rm -f /run/dbus/pid
    bus_pid=$(dbus-daemon --system --fork --print-pid) || skip "the system bus did not start"
fi

sed "s|@DEZI_GUI_INSTALLED_PATH@|$app|" "$policy" >"$action_file"
if ! id "$user" >/dev/null 2>&1; then
    useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin "$user" || skip "cannot add a test user"
    created_user=1
fi
mkdir -p "$home" && chown "$user:" "$home" && chmod 700 "$home"
uid=$(id -u "$user")

# rule_answers YES|NO: polkitd reads its rules when it starts, so it is started afresh.
rule_answers() {
    cat >"$rule_file" <<RULE
polkit.addRule(function(action, subject) {
    if (action.id == "com.tolvane.dezizavure.run" && subject.user == "$user") {
        return polkit.Result.$1;
    }
});
RULE
    [[ -n $polkitd_pid ]] && kill "$polkitd_pid" 2>/dev/null && wait "$polkitd_pid" 2>/dev/null
    "$polkitd" --no-debug >/dev/null 2>&1 &
    polkitd_pid=$!
    for _ in $(seq 100); do
        dbus-send --system --print-reply --dest=org.freedesktop.PolicyKit1 \
            /org/freedesktop/PolicyKit1/Authority org.freedesktop.DBus.Properties.Get \
            string:org.freedesktop.PolicyKit1.Authority string:BackendName >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    skip "polkitd did not come up on the system bus"
}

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
            fail "the main window does not belong to a root instance working for $user"
        else
            arguments=$(tr '\0' '\n' <"/proc/$root_pid/cmdline")
            [[ $arguments == "$app"$'\n'"-root" ]] || fail "relaunched with: $arguments"
            [[ $(stat -c %u "/proc/$root_pid") == 0 ]] || fail "the relaunched instance is not root's"
        fi
    else
        fail "no main window after the relaunch ($(xvfb_state)); the app said: $(cat "$log")"
    fi
    wait "$app_pid"
    status=$?
    [[ $status -eq 0 ]] || fail "the unprivileged instance ended with $status"
    relaunched_instances | xargs -r kill
fi
app_pid=""

# pkexec run by the test user itself (from a shell of that user's, which polkit takes as the
# subject). The action pins the first argument: with "-root" first, pkexec picks our granted
# action and the app refuses what follows; with anything else first the action is not ours but
# polkit's default one, which wants an administrator (no agent here), so nothing runs.
said=$(mktemp)
pkexec_as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
        bash -c 'pkexec "$@"; status=$?; exit $status' pkexec "$app" "$@" >/dev/null 2>"$said"
}
pkexec_as_user -root -platform marked
status=$?
[[ $status -eq 2 ]] && grep -q "^Refused to start with administrator rights" "$said" ||
    fail "pkexec $app -root -platform marked: status $status: $(cat "$said")"
pkexec_as_user -platform marked -root
status=$?
[[ $status -eq 127 ]] && ! grep -q "Refused to start" "$said" ||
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
    [[ -z $(relaunched_instances) ]] || fail "refused, yet a root instance runs"
fi
app_pid=""
rm -f "$log"

[[ $failures -eq 0 ]] && echo "PASS: granted relaunch as root with '-root' for uid $uid; other arguments refused by the app or by polkit; refusal logged once, exit 0"
exit $((failures > 0))
