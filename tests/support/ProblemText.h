// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KuRemovalStep.h"
#include "Platform/Problem.h"

namespace Platform {
// gtest shows a problem in the words the command line gives it.
inline void PrintTo(const Problem& problem, std::ostream* out) { *out << englishText(problem); }
}  // namespace Platform

namespace TestSupport {

// Each place with the English words of its reason, to compare a whole list at a glance.
using PathReasons = std::vector<std::pair<std::string, std::string>>;

inline PathReasons reasonsOf(const std::vector<PathProblem>& problems) {
    PathReasons reasons;
    for (const auto& problem : problems) {
        reasons.emplace_back(problem.path, Platform::englishText(problem.reason));
    }
    return reasons;
}

}  // namespace TestSupport
