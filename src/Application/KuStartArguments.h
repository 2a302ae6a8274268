// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// What a start of the app asks for, decided before Qt sees anything.
enum class KuStartRequest { Run, ShowHelp, ShowVersion, Refuse };

struct KuStartDecision {
    KuStartRequest request = KuStartRequest::Run;
    std::string refusal;  // why a start is refused, for the log
};

// `arguments` are those after the program's name. "--help" or "--version" alone is answered
// by anyone. An ordinary instance runs with whatever else it was given: it is the user's own
// process. A privileged instance takes nothing but "-root" (the relaunch) or no argument at all
// (an administrator starting it): every other argument is something its caller wants Qt to
// act on with root's rights (a plugin path, a platform, a style), so the start is refused.
KuStartDecision decideStart(const std::vector<std::string>& arguments, bool privileged);

// What "--help" and "--version" print.
std::string startHelpText();
std::string startVersionText();
