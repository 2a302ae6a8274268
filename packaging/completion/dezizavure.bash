# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# bash completion for dezizavure: its commands, each command's options, and folders or files
# for the options that take them.

_dezizavure() {
    local cur prev words cword split
    _init_completion -s || return

    # The command is the first word that names one (with quarantine, the word after it too);
    # after "--" nothing is an option.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) return ;;
            scan | clean | facts | check-update | quarantine | help)
                [[ -n $command ]] || command=${words[i]}
                ;;
            list | restore | purge)
                [[ $command == quarantine ]] && command="quarantine ${words[i]}"
                ;;
        esac
    done

    case $prev in
        --root | --home | --facts-root | --quarantine-dir)
            _filedir -d
            return
            ;;
        --log)
            _filedir
            return
            ;;
        --service | --older-than)
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "human lines" -- "$cur"))
            return
            ;;
    esac
    $split && return

    local common="--json --quiet --verbose --log --help --version"
    local options
    case $command in
        "")
            if [[ $cur == -* ]]; then
                options="--help --version"
            else
                options="scan clean facts check-update quarantine help"
            fi
            ;;
        help) options="scan clean facts check-update quarantine" ;;
        scan) options="--root --home --all-users --format $common" ;;
        clean)
            options="--root --home --all-users --dry-run --no-quarantine --quarantine-dir $common"
            ;;
        quarantine) options="list restore purge" ;;
        "quarantine list") options="--quarantine-dir $common" ;;
        "quarantine restore") options="--dry-run --quarantine-dir $common" ;;
        "quarantine purge") options="--all --older-than --quarantine-dir $common" ;;
        facts) options="--facts-root $common" ;;
        check-update) options="--service $common" ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _dezizavure dezizavure
