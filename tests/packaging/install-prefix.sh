#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build tree below a prefix it was not configured for, as `cmake --install --prefix`
# does, and checks that the installation names itself: the polkit action runs the installed
# worker, and the tool's --help names the installed schema, which is there.
# Usage: install-prefix.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=/opt/dezizavure-prefix-test
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$stage$prefix

help=$("$installed/bin/dezizavure" scan --help)
schema=$installed/share/dezizavure/dezizavure-report.schema.json
[[ $help == *"$schema"* ]] || fail "--help names no $schema: $help"
[[ -f $schema ]] || fail "$schema is not installed"
for file in share/man/man1/dezizavure.1 share/bash-completion/completions/dezizavure \
    share/zsh/site-functions/_dezizavure; do
    [[ -f $installed/$file ]] || fail "$file is not installed"
done

if [[ -e $installed/bin/dezizavure-gui ]]; then
    action=$installed/share/polkit-1/actions/com.tolvane.dezizavure.policy
    worker=$prefix/libexec/dezizavure/dezizavure-worker
    grep -q "<annotate key=\"org.freedesktop.policykit.exec.path\">$worker<" "$action" ||
        fail "the polkit action does not run $worker: $(cat "$action")"
    [[ -x $stage$worker ]] || fail "$worker is not installed"
    # The window opens its web client module from its own folder, bin/../<libdir>/dezizavure.
    web_module=$(find "$installed" -path '*/dezizavure/dezizavure-webclient.so')
    [[ $web_module == "$installed"/lib*/dezizavure/dezizavure-webclient.so ]] ||
        fail "the web client module is not installed below the library folder: '$web_module'"
    for file in share/man/man1/dezizavure-gui.1 share/applications/dezizavure.desktop \
        share/metainfo/com.tolvane.dezizavure.metainfo.xml; do
        [[ -f $installed/$file ]] || fail "$file is not installed"
    done
fi
echo "installed below $prefix: the polkit action and --help name the installed files"
