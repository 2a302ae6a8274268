# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the elevation test and the accessibility test: the real polkit for a test user. A
# system message bus (the machine's own when it runs, else one of ours), polkitd started afresh
# with a rule that answers for the test user, our action naming the worker, and the built worker
# at the path the app has compiled in (only where nothing lies there yet). Changes the machine
# while it runs; polkit_cleanup undoes it.
# The sourcing script defines skip MESSAGE (which ends it), then calls
# polkit_setup BUILT_WORKER INSTALLED_WORKER POLICY, and polkit_cleanup when it ends.

user=dezizavure-test
home=/tmp/dezizavure-test-home
action_file=/usr/share/polkit-1/actions/com.tolvane.dezizavure.run.policy
rule_file=/etc/polkit-1/rules.d/00-dezizavure-test.rules
polkitd=/usr/lib/polkit-1/polkitd
worker="" bus_pid="" polkitd_pid="" created_user=0 uid="" made_folder=""

# The root workers that work for the test user, and no others (the name is longer than the 15
# characters pgrep -x compares, so the full command line is matched).
relaunched_instances() {
    local pid
    for pid in $(pgrep -u 0 -f "^$worker( |\$)"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "PKEXEC_UID=$uid" && echo "$pid"
    done
}

polkit_setup() {
    local built_worker=$1 policy=$3
    worker=$2
    [[ $(id -u) -eq 0 ]] || skip "starting polkitd and a system bus needs root"
    local tool
    for tool in dbus-daemon dbus-send pkexec pkcheck setpriv useradd; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/bootstrap installs it)"
    done
    [[ -x $polkitd ]] || skip "$polkitd is missing (package polkitd)"
    [[ -u $(command -v pkexec) ]] || skip "pkexec is not setuid root"
    [[ -e $action_file || -e $rule_file ]] && skip "an earlier run left $action_file or $rule_file"
    [[ -e $worker || -L $worker ]] && skip "something lies at the worker's installed path $worker already"

    # The worker goes where the app looks for it, which is the path the action names.
    made_folder=$(mkdir -pv "${worker%/*}" | head -n1 | sed -n "s/^mkdir: created directory '\(.*\)'$/\1/p")
    made_folder=${made_folder:-none}
    install -m 755 "$(readlink -f "$built_worker")" "$worker" || skip "could not put the worker at $worker"

    if ! dbus-send --system --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetId >/dev/null 2>&1; then
        mkdir -p /run/dbus
        rm -f /run/dbus/pid
        bus_pid=$(dbus-daemon --system --fork --print-pid) || skip "the system bus did not start"
    fi

    sed "s|@DEZI_WORKER_INSTALLED_PATH@|$worker|" "$policy" >"$action_file"
    if ! id "$user" >/dev/null 2>&1; then
        useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin "$user" || skip "cannot add a test user"
        created_user=1
    fi
    mkdir -p "$home" && chown "$user:" "$home" && chmod 700 "$home"
    uid=$(id -u "$user")
}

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

polkit_cleanup() {
    [[ -n $uid ]] && relaunched_instances | xargs -r kill 2>/dev/null
    [[ -n $polkitd_pid ]] && kill "$polkitd_pid" 2>/dev/null
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
    rm -f "$action_file" "$rule_file"
    if [[ -n $made_folder ]]; then
        rm -f "$worker"
        # The folders made for it, from the worker's own up to the first one made.
        local folder=${worker%/*}
        while [[ $made_folder != none && $folder == "$made_folder"* ]]; do
            rmdir "$folder" 2>/dev/null || break
            folder=${folder%/*}
        done
    fi
    if [[ $created_user -eq 1 ]]; then
        pkill -u "$user" 2>/dev/null
        sleep 0.2
        userdel "$user" 2>/dev/null || echo "note: could not remove the test user $user"
    fi
    rm -rf "$home"
}
