// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "ShortVersion.h"

namespace CommandLine {

inline constexpr std::string_view kToolName = "dezizavure";

// The first line of --version, in the form other tools use: "dezizavure 1.0.0".
inline std::string versionLine() {
    return std::string(kToolName) + " " + std::string(Platform::kShortVersion);
}

// What --version prints, as GNU tools print it: the version line, then the copyright and the
// licence.
inline std::string versionText() {
    return versionLine() +
           "\nCopyright (C) 2026 DeziZavure contributors\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace CommandLine
