#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The app started by root directly (an administrator's choice) connects to no session bus, whatever
# its display names: an ordinary instance does take the bus the display names, which shows that the
# bait works. Help and version are answered before Qt starts. Usage: privileged-start.sh APP
set -uo pipefail
here=$(dirname "$0")
source "$here/../smoke/xvfb-session.sh"

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: starting the app as root and as another user needs root"
    exit 0
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 0; }

work=$(mktemp -d /tmp/dezizavure-start.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
app=$(reachable_copy "$(readlink -f "$1")") || { echo "FAIL: could not copy the app"; exit 1; }
bus_bait=""
trap '[[ -n $bus_bait ]] && kill "$bus_bait"; stop_xvfb; rm -rf "$work" "${app%/*}"' EXIT
plugins=$work/marks
mkdir "$plugins"
# The bait leaves its mark here, whoever runs it.
chmod 1777 "$plugins"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
marks() { find "$plugins" -maxdepth 1 -name 'loaded-*' -printf '%f: ' -exec cat {} \; | tr '\n' ' '; }

# start AS ARGS...: runs the app as root or nobody with the environment in the array `environment`
# and only that, until it ends or, once Qt's own offscreen or xcb platform is in, two seconds more;
# sets `status` and `said` (its standard error).
start() {
    local as=$1 pid waited=0 ready=0
    shift
    rm -f "$plugins"/loaded-*
    local -a runner=()
    [[ $as == nobody ]] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${runner[@]}" env -i "${environment[@]}" "$app" "$@" 2>"$work/said" >/dev/null &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && ((waited < 200 && ready < 20)); do
        [[ -n $(marks) ]] && break
        grep -q 'libqoffscreen\|libqxcb' "/proc/$pid/maps" 2>/dev/null && ready=$((ready + 1))
        sleep 0.1
        waited=$((waited + 1))
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    said=$(cat "$work/said")
}

# Asked for no session bus, libdbus asks the X server for one (dbus-launch --autolaunch), and any
# client of the display may answer there with an address that runs a program ("unixexec:").
bus_case() {
    local bait_program=$work/bus-bait-run
    cat >"$bait_program" <<EOF
#!/bin/sh
echo "uid=\$(id -u)" >"$plugins/loaded-bus"
EOF
    install -m 755 "$here/bus-bait.py" "$work/bus-bait.py"
    chmod 755 "$bait_program"
    start_xvfb || { fail "the X server for the session bus case did not start"; return; }
    setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 "$work/bus-bait.py" \
        "unixexec:path=$bait_program" nobody root >"$work/bait" 2>&1 &
    bus_bait=$!
    for _ in $(seq 100); do
        [[ -s "$work/bait" ]] && break
        sleep 0.05
    done
    if [[ $(cat "$work/bait") != ready ]]; then
        fail "the display's session bus could not be claimed: $(cat "$work/bait")"
    else
        environment=(DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb)
        start nobody
        [[ $(marks) == *"loaded-bus: uid=65534"* ]] ||
            fail "an ordinary instance did not take the session bus its display named: the test cannot tell"
        start root
        if [[ -z $(marks) ]]; then
            echo "ok: root, the display's session bus: nothing run"
        else
            fail "root ran the program its display named as the session bus: $(marks)"
        fi
    fi
    kill "$bus_bait" 2>/dev/null
    wait "$bus_bait" 2>/dev/null
    bus_bait=""
    stop_xvfb
}
if command -v Xvfb >/dev/null && command -v dbus-launch >/dev/null && [[ -x /usr/bin/python3 ]]; then
    bus_case
else
    echo "session bus case left out: it needs Xvfb, dbus-launch and /usr/bin/python3"
fi

# Help and version are answered before Qt starts, with no display at all.
for who in root nobody; do
    environment=()
    start "$who" --help
    [[ $status -eq 0 && $said == "" ]] || fail "$who --help: status $status, said: $said"
    start "$who" --version
    [[ $status -eq 0 ]] || fail "$who --version: status $status"
done
version=$(env -i "$app" --version)
[[ $version =~ ^dezizavure-gui\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

[[ $failures -eq 0 ]] && echo "PASS: the app as root connects to no session bus its display names"
exit $((failures > 0))
