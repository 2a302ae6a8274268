#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# A privileged start takes nothing from its caller but -root: extra arguments end it with status 2
# before Qt starts, and Qt's plugin, platform, theme and style variables load none of the
# caller's plugins. The same requests made of an ordinary instance do load them, which shows that
# the plugins and the requests work. Usage: privileged-start.sh APP PLUGINS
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
plugins=$work/plugins
cp -r "$2" "$plugins" && chmod -R a+rX "$plugins"
# The plugins leave their marks here, whoever loads them.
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

# The caller's own plugins, asked for in every way Qt knows.
by_variables=(QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_PLATFORMTHEME=marked
    QT_STYLE_OVERRIDE=marked QT_QPA_GENERIC_PLUGINS=marked XDG_CURRENT_DESKTOP=marked)
by_platform=(QT_QPA_PLATFORM=marked QT_QPA_PLATFORM_PLUGIN_PATH="$plugins/platforms")
by_arguments=(-platformpluginpath "$plugins/platforms" -platform marked)

# An ordinary instance is the user's own process: it loads what its user asks for.
environment=("${by_variables[@]}")
start nobody
for folder in platformthemes styles generic; do
    [[ $(marks) == *"loaded-$folder: uid=65534"* ]] ||
        fail "an ordinary instance did not load the $folder plugin its variables named: the test cannot tell"
done
ordinary_variables=$(marks)
environment=("${by_platform[@]}")
start nobody
[[ $(marks) == *"uid=65534"* ]] || fail "an ordinary instance did not load the platform of QT_QPA_PLATFORM_PLUGIN_PATH"
environment=(QT_QPA_PLATFORM=offscreen)
start nobody "${by_arguments[@]}"
[[ $(marks) == *"uid=65534"* ]] || fail "an ordinary instance did not load the platform its arguments named"

# A privileged one loads none of them.
environment=("${by_variables[@]}")
start root -root
[[ -z $(marks) ]] && echo "ok: root, variables: nothing loaded (an ordinary instance: $ordinary_variables)" ||
    fail "root loaded the caller's plugins through the variables: $(marks)"
[[ $status -eq 143 ]] || fail "root did not run with Qt's own offscreen platform (status $status): $said"
environment=("${by_platform[@]}")
start root -root
[[ -z $(marks) ]] || fail "root loaded the caller's platform plugin: $(marks)"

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
        start root -root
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

# Extra arguments end a privileged start before Qt starts.
environment=(QT_QPA_PLATFORM=offscreen)
for arguments in "-root ${by_arguments[*]}" "${by_arguments[*]}" "-root -style marked" "-root -root" \
    "--help -root" "-root --version" "-reverse"; do
    # shellcheck disable=SC2086
    start root $arguments
    [[ -z $(marks) ]] || fail "root with '$arguments' loaded: $(marks)"
    [[ $status -eq 2 ]] || fail "root with '$arguments' ended with $status, not 2"
    [[ $said == "Refused to start with administrator rights: "* ]] ||
        fail "root with '$arguments' said: $said"
done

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

[[ $failures -eq 0 ]] && echo "PASS: a privileged start loads none of its caller's plugins and refuses extra arguments"
exit $((failures > 0))
