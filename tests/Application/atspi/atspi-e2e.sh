#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real app on a real X server, driven through the accessibility bus (AT-SPI) as a
# screen-reader user would, in English (the C locale) and German: an ordinary user's welcome
# window, by keyboard, up to a refused elevation and Quit; and, through the real polkit (where
# DEZI_ELEVATION_TEST=1, as it changes the machine), a test user's elevation granted: in English
# the main window the user's own app shows while the root worker serves it, its start texts, and
# Close; in German a whole pass by keyboard alone, from the welcome window through a scan of a
# small Mac disk, the removal, a second scan and the undo to Quit, with a picture of each state.
# Root's own instance connects to no session bus, so it is never on an accessibility bus. Each run
# has a session bus and an accessibility bus of its own.
# Usage: atspi-e2e.sh APP WORKER INSTALLED_WORKER POLICY SCREENSHOT_DIR
set -uo pipefail
app=$1
shots=$5
here=$(dirname "$(readlink -f "$0")")
source "$here/../smoke/xvfb-session.sh"
source "$here/../../Helps/elevation/polkit-session.sh"
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb xdotool import openbox dbus-run-session setpriv /usr/bin/python3 "$launcher"; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
        exit 0
    fi
done
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: the AT-SPI bindings for Python are not installed (scripts/bootstrap installs them)"
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: starting the app as root and as another user needs root"
    exit 0
fi

copy=$(reachable_copy "$app") || { echo "FAIL: could not copy the app for another user"; exit 1; }
# The driver runs as the other user too, beside the app's copy: a clone may lie in a folder only
# root can enter.
driver=${copy%/*}/drive.py
install -m 644 "$here/drive.py" "$driver" || { echo "FAIL: could not copy the driver"; exit 1; }
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
# A window manager, as on any desktop: it gives the keyboard back to a window when a dialog over
# it closes.
openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
for _ in $(seq 100); do
    xdotool getactivewindow 2>&1 | grep -q "claims not to support" || break
    sleep 0.1
done
runtimes=() elevated=0 disk="" store_folder=/var/lib/dezizavure store_was_there=0
[[ -e $store_folder ]] && store_was_there=1
cleanup() {
    if [[ $elevated -eq 1 ]]; then
        polkit_cleanup
        forget_removals
    fi
    kill "$window_manager" 2>/dev/null
    stop_xvfb
    rm -rf "${copy%/*}" "${runtimes[@]}" "$disk"
}
trap cleanup EXIT
failures=0

# In a session of its own: the accessibility bus, switched on as a screen reader would, then the
# app and the driver. The app's standard error is shown when the driver fails.
session() {
    local scenario=$1 language=$2
    cat <<SCRIPT
set -u
"$launcher" --launch-immediately &
launcher_pid=\$!
# Wait for the accessibility bus, then tell every toolkit that a screen reader listens.
/usr/bin/python3 - <<'PY' || { echo "FAIL: no accessibility bus"; kill \$launcher_pid; exit 1; }
import time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
for _ in range(100):
    owner = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None, 0, -1)
    if owner.unpack()[0]:
        break
    time.sleep(0.1)
else:
    raise SystemExit(1)
bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
              GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
              None, 0, -1)
PY
log=\$(mktemp)
"$copy" 2>"\$log" &
app_pid=\$!
mkdir -p "\$XDG_RUNTIME_DIR/pictures"
if ! /usr/bin/python3 "$driver" $scenario $language \$app_pid "\$XDG_RUNTIME_DIR/pictures" "$disk"; then
    echo "the app said:"; head -n 30 "\$log"
    kill \$app_pid 2>/dev/null
    status=1
else
    # Quit was pressed: the app ends by itself, with status 0.
    timeout 30 tail --pid=\$app_pid -f /dev/null
    wait \$app_pid
    status=\$?
    [[ \$status -eq 0 ]] || echo "FAIL: the app ended with \$status after Quit"
fi
rm -f "\$log"
kill \$launcher_pid 2>/dev/null
exit \$status
SCRIPT
}

# run_as USER GROUP SCENARIO LANGUAGE LANG
run_as() {
    local user=$1 group=$2 scenario=$3 language=$4 lang=$5 runtime
    ran_in=""
    runtime=$(private_runtime_dir "$user")
    runtimes+=("$runtime")
    echo "== $scenario as $user, $lang"
    session "$scenario" "$language" >"$runtime/session.sh"
    chmod 644 "$runtime/session.sh"
    if ! timeout 180 setpriv --reuid="$user" --regid="$group" --clear-groups \
        env -i DISPLAY="$DISPLAY" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LANG="$lang" \
        LANGUAGE="$language" PATH=/usr/bin:/bin QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        dbus-run-session -- bash "$runtime/session.sh"; then
        echo "FAIL: $scenario as $user in $lang"
        failures=$((failures + 1))
    fi
    ran_in=$runtime
}

# The elevation, granted by a polkit rule for the test user. The main window is the user's app's:
# no dezizavure-gui runs as root at any time while it is up.
granted_run() {
    local scenario=$1 language=$2 lang=$3 watcher root_windows
    root_windows=$(mktemp)
    # Ours only: other root instances may run on the machine, on other displays.
    (while :; do
        for pid in $(pgrep -x -u 0 dezizavure-gui); do
            [[ $(readlink "/proc/$pid/exe") == "$copy" ]] && echo "$pid"
        done >>"$root_windows"
        sleep 0.2
    done) &
    watcher=$!
    run_as "$user" "$user" "$scenario" "$language" "$lang"
    kill "$watcher"
    wait "$watcher" 2>/dev/null
    if [[ -s $root_windows ]]; then
        echo "FAIL: a dezizavure-gui ran as root: $(sort -u "$root_windows" | tr '\n' ' ')"
        failures=$((failures + 1))
    fi
    rm -f "$root_windows"
    # The worker ends when its input closes with the app, within a second.
    for _ in $(seq 10); do
        [[ -z $(relaunched_instances) ]] && break
        sleep 0.1
    done
    [[ -z $(relaunched_instances) ]] || {
        echo "FAIL: the worker still runs a second after the window quit"
        failures=$((failures + 1))
    }
}

elevated_run() {
    local language=$1
    granted_run elevated "$@"
    [[ -s $ran_in/pictures/main.png ]] &&
        cp "$ran_in/pictures/main.png" "$shots/atspi-elevated-main-$language.png"
}

# A small Mac disk: OSX/Olyx.A (its agent and its program) and OSX/Sabpab.A (the same) in alice's
# home, four files, readable by the test user, who chooses the disk in the folder chooser.
launch_list() {
    cat <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
<key>Label</key><string>$1</string>
<key>Program</key><string>$2</string>
</dict>
</plist>
PLIST
}
make_disk() {
    disk=$(mktemp -d /tmp/dezizavure-disk.XXXXXX) || return 1
    local home=$disk/Users/alice
    mkdir -p "$home/Library/LaunchAgents" "$home/Library/Preferences" \
        "$disk/Library/Application Support/google" || return 1
    launch_list www.google.com.tstart "/Library/Application Support/google/startp" \
        >"$home/Library/LaunchAgents/www.google.com.tstart.plist"
    printf 'olyx' >"$disk/Library/Application Support/google/startp"
    launch_list com.apple.PubSabAgent "~/Library/Preferences/com.apple.PubSabAgent.pfile" \
        >"$home/Library/LaunchAgents/com.apple.PubSabAgent.plist"
    printf 'pfile' >"$home/Library/Preferences/com.apple.PubSabAgent.pfile"
    chmod -R a+rX "$disk"
}
# Every entry of the disk with its kind, mode, owner and bytes.
disk_listing() {
    (cd "$disk" && find . -printf '%p %y %m %u\n' | sort && find . -type f -print0 | sort -z |
        xargs -0 sha256sum)
}
# The removals the test made stay in the worker's quarantine store: they go with the test, and
# the store's folders with them when the test made them.
forget_removals() {
    [[ -n $disk ]] || return 0
    local manifest
    grep -l -F -- "$disk" "$store_folder"/quarantine/*/manifest.jsonl 2>/dev/null |
        while read -r manifest; do rm -rf -- "${manifest%/*}"; done
    [[ $store_was_there -eq 0 ]] && rmdir "$store_folder/quarantine" "$store_folder" 2>/dev/null
    return 0
}

# The German pass by keyboard alone, over the disk: the restore at its end puts every file of it
# back as it was.
keyboard_run() {
    local language=$1 before picture
    before=$(disk_listing)
    granted_run keyboard "$@"
    for picture in "$ran_in"/pictures/*.png; do
        [[ -e $picture ]] && cp "$picture" "$shots/atspi-keyboard-$language-${picture##*/}"
    done
    if [[ $(disk_listing) != "$before" ]]; then
        echo "FAIL: the disk is not as it was after the restore:"
        diff <(echo "$before") <(disk_listing)
        failures=$((failures + 1))
    fi
}

skip() {
    echo "SKIP: $*"
    exit 0
}
mkdir -p "$shots"
if [[ ${DEZI_ELEVATION_TEST:-} == 1 ]]; then
    polkit_setup "$2" "$3" "$4"
    elevated=1
    rule_answers YES
    make_disk || { echo "FAIL: could not make the Mac disk"; exit 1; }
else
    echo "note: the elevation through the real polkit was left out; it changes the machine (.ci/run sets DEZI_ELEVATION_TEST=1)"
fi

for pair in en=C.UTF-8 de=de_DE.UTF-8; do
    language=${pair%%=*}
    lang=${pair#*=}
    run_as nobody nogroup welcome "$language" "$lang"
    [[ -s $ran_in/pictures/01-refused.png ]] &&
        cp "$ran_in/pictures/01-refused.png" "$shots/atspi-welcome-refused-$language.png"
    if [[ $elevated -eq 1 && $language == de ]]; then
        keyboard_run "$language" "$lang"
    elif [[ $elevated -eq 1 ]]; then
        elevated_run "$language" "$lang"
    fi
done

what="welcome window"
[[ $elevated -eq 1 ]] && what="welcome window and, after elevation, main window (in German a whole pass by keyboard)"
[[ $failures -eq 0 ]] && echo "PASS: $what driven through AT-SPI in English and German"
exit $((failures > 0))
