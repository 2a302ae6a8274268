// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuStartArguments.h"

#include "ShortVersion.h"

namespace {

// An argument as the log may show it: printable ASCII, every other byte as "?".
std::string shown(const std::string& argument) {
    std::string text;
    for (char c : argument.substr(0, 80)) text += (c >= 0x20 && c < 0x7f) ? c : '?';
    return "\"" + text + "\"" + (argument.size() > 80 ? "..." : "");
}

}  // namespace

KuStartDecision decideStart(const std::vector<std::string>& arguments, bool privileged) {
    if (arguments.size() == 1 && arguments[0] == "--help") return {KuStartRequest::ShowHelp, {}};
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return {KuStartRequest::ShowVersion, {}};
    }
    if (!privileged || arguments.empty()) return {KuStartRequest::Run, {}};
    if (arguments.size() == 1 && arguments[0] == "-root") return {KuStartRequest::Run, {}};
    const std::string& unexpected = arguments[0] == "-root" ? arguments[1] : arguments[0];
    return {KuStartRequest::Refuse,
            "Refused to start with administrator rights: no argument but -root is taken, got " +
                shown(unexpected)};
}

std::string startHelpText() {
    return "Usage: dezizavure-gui [-root]\n"
           "Finds and removes the Flashback, Olyx, Sabpab and MacKontrol trojans of a Mac, in a\n"
           "window. Started without administrator rights it offers to relaunch itself with them\n"
           "(the relaunch passes -root); with them it takes no other argument.\n\n"
           "  --help     show this help\n"
           "  --version  show the version\n";
}

std::string startVersionText() {
    return std::string("dezizavure-gui ") + Platform::kShortVersion + "\n";
}
