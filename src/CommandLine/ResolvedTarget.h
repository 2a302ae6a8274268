// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace CommandLine {

// The Mac a run looks at: an absolute root folder and the home folders scanned on it, each home
// by a coordinator of its own.
struct ResolvedTarget {
    std::string root;
    std::vector<std::string> homes;

    bool isRunningSystem() const { return root == "/"; }
};

}  // namespace CommandLine
