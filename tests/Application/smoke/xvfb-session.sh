# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the smoke test, the elevation test and the start-up benchmark: an X server of our
# own on a free display, with no access control so that another local user may use it too.
# Sourcing scripts call start_xvfb and stop_xvfb; DISPLAY is exported.
#
# The server never resets: by default it resets whenever its last client leaves, and a client
# still in its handshake at that moment is dropped ("could not connect to display"). The tests
# poll with short-lived xdotool clients while an app starts or another ends, which made that
# race frequent on a busy machine.

start_xvfb() {
    local ready
    ready=$(mktemp)
    xvfb_log=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -ac -nolisten tcp -noreset 3>"$ready" 2>"$xvfb_log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s "$ready" ]] && break
        sleep 0.05
    done
    if [[ ! -s "$ready" ]]; then
        rm -f "$ready"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$ready")"
    rm -f "$ready"
}

stop_xvfb() {
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    [[ -n "${xvfb_log:-}" ]] && rm -f "$xvfb_log"
    xvfb_log=""
}

# xvfb_state: a line for a failure message, saying whether the X server still runs, and what it
# wrote if it has ended.
xvfb_state() {
    if kill -0 "${xvfb_pid:-0}" 2>/dev/null; then
        echo "the X server on $DISPLAY still runs"
    else
        echo "the X server on $DISPLAY has ended; it wrote: $(tail -n 20 "${xvfb_log:-/dev/null}")"
    fi
}

# await_window NAME [SECONDS]: the id of a visible window with exactly that name.
await_window() {
    local name=$1 patience=${2:-20} id
    for _ in $(seq $((patience * 10))); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A private runtime folder for one user, so an instance started by a test never meets one that
# the person at the machine runs.
private_runtime_dir() {
    local owner=$1 folder
    folder=$(mktemp -d)
    chown "$owner" "$folder"
    chmod 700 "$folder"
    echo "$folder"
}

# A copy of the app that every user can run, in a fresh folder of its own: the checkout may lie
# in a folder only root can enter (a clone into /root), where another user cannot reach the
# build. The app carries its pictures and string tables inside, so the executable alone serves.
# Prints the copy's path; the caller removes its folder.
reachable_copy() {
    local app=$1 folder
    folder=$(mktemp -d /tmp/dezizavure-app.XXXXXX) || return 1
    chmod 755 "$folder"
    install -m 755 "$app" "$folder/dezizavure-gui" || return 1
    echo "$folder/dezizavure-gui"
}
