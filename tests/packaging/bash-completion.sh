#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Completes command lines with the bash completion of dezizavure, the way bash asks it to, and
# checks the candidates: commands, each command's options, folders for the options that take one.
# Usage: bash-completion.sh COMPLETION_FILE
set -u
completion=$(realpath "$1")
framework=/usr/share/bash-completion/bash_completion
if [[ ! -r $framework ]]; then
    echo "SKIP: $framework is missing (scripts/bootstrap installs bash-completion)"
    exit 0
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/volume" "$scratch/vault"
touch "$scratch/valve.log"
cd "$scratch" || exit 1

failures=0
# expect "SORTED CANDIDATES" WORD... : the last word is the one being completed.
expect() {
    local expected=$1
    shift
    COMP_WORDS=(dezizavure "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _dezizavure dezizavure "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [[ $got != "$expected" ]]; then
        echo "FAIL: dezizavure $* -> '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

expect "check-update clean facts help quarantine scan" ""
expect "check-update clean facts quarantine scan" help ""
expect "check-update clean" c
expect "--help --version" --
expect "--root" scan --ro
expect "--dry-run" clean --all-users --d
expect "--facts-root" facts --f
expect "--service" check-update --s
expect "list purge restore" quarantine ""
expect "--all" quarantine purge --a
expect "--no-quarantine" clean --no
expect "vault volume" quarantine restore --quarantine-dir v
expect "--quiet" scan --root /mnt --q
expect "vault volume" scan --root v
expect "vault volume" clean --home v
expect "vault volume" scan --root=v
expect "vault volume" facts --facts-root v
expect "valve.log vault volume" scan --log v
expect "" check-update --service h
expect "" scan -- --r

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "bash completion: all cases passed"
