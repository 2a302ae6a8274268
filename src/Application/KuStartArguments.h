// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// What a start of the app asks for, decided before Qt sees anything.
enum class KuStartRequest { Run, ShowHelp, ShowVersion };

// `arguments` are those after the program's name. "--help" or "--version" alone is answered
// without a display; anything else goes to Qt. The app is always its user's own process: the root
// work is the worker's, which takes nothing but "-root".
KuStartRequest decideStart(const std::vector<std::string>& arguments);

// What "--help" and "--version" print.
std::string startHelpText();
std::string startVersionText();
