// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "ShortVersion.h"

namespace CommandLine {

inline constexpr std::string_view kToolName = "dezizavure";

// What --version prints, in the form other tools use: "dezizavure 1.0.0".
inline std::string versionLine() {
    return std::string(kToolName) + " " + std::string(Platform::kShortVersion);
}

}  // namespace CommandLine
