// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuStartArguments.h"

#include "ShortVersion.h"

KuStartRequest decideStart(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] == "--help") return KuStartRequest::ShowHelp;
    if (arguments.size() == 1 && arguments[0] == "--version") return KuStartRequest::ShowVersion;
    return KuStartRequest::Run;
}

std::string startHelpText() {
    return "Usage: dezizavure-gui [OPTION]\n"
           "Finds and removes the Flashback, Olyx, Sabpab and MacKontrol trojans of a Mac, in a\n"
           "window. The window runs as you; when you ask for administrator rights it starts a\n"
           "small privileged worker through polkit, which does the root work.\n\n"
           "  --help     show this help\n"
           "  --version  show the version\n";
}

std::string startVersionText() {
    return std::string("dezizavure-gui ") + Platform::kShortVersion + "\n";
}
