#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A plain model of `dezizavure scan --json` written with Python's plistlib, for the benchmark
to set the tool against: the browsers' and the home's environment lists, every launch property
list in the three service folders (a list that starts a hidden program is a finding), and
launchd.conf. Usage: plistlib_model.py ROOT HOME"""

import json
import os
import plistlib
import sys

BROWSERS = (
    "Applications/Safari.app/Contents/Info.plist",
    "Applications/Firefox.app/Contents/Info.plist",
    "Applications/Google Chrome.app/Contents/Info.plist",
)
INJECTED = "DYLD_INSERT_LIBRARIES"


def load(path, unexamined):
    try:
        with open(path, "rb") as stream:
            value = plistlib.load(stream)
    except FileNotFoundError:
        return None
    except OSError as error:
        unexamined.append({"path": path, "reason": error.strerror})
        return None
    except Exception:  # a malformed list is looked at and holds nothing
        return None
    return value if isinstance(value, dict) else None


def program_of(service):
    program = service.get("Program")
    if isinstance(program, str):
        return program
    arguments = service.get("ProgramArguments")
    if isinstance(arguments, list) and arguments and isinstance(arguments[0], str):
        return arguments[0]
    return None


def main():
    root, home = sys.argv[1], sys.argv[2]
    found, unexamined = [], []
    environments = [os.path.join(root, browser) for browser in BROWSERS]
    environments.append(os.path.join(home, ".MacOSX/environment.plist"))
    for path in environments:
        plist = load(path, unexamined)
        if plist is None:
            continue
        settings = plist if path.endswith("environment.plist") else plist.get("LSEnvironment")
        if isinstance(settings, dict) and isinstance(settings.get(INJECTED), str):
            found += [path, settings[INJECTED]]
    folders = (
        os.path.join(home, "Library/LaunchAgents"),
        os.path.join(root, "Library/LaunchAgents"),
        os.path.join(root, "Library/LaunchDaemons"),
    )
    for folder in folders:
        try:
            names = os.listdir(folder)
        except FileNotFoundError:
            continue
        for name in names:
            path = os.path.join(folder, name)
            service = load(path, unexamined)
            program = program_of(service) if service is not None else None
            if program and os.path.basename(program).startswith("."):
                found += [path, os.path.join(root, program.lstrip("/"))]
    try:
        with open(os.path.join(root, "etc/launchd.conf"), "rb") as stream:
            if INJECTED.encode() in stream.read():
                found.append(os.path.join(root, "etc/launchd.conf"))
    except FileNotFoundError:
        pass
    threats = [{"name": "OSX/Flashback", "paths": found}] if found else []
    json.dump({"threats": threats, "unexamined": unexamined}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
