// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine/ResolvedTarget.h"
#include "KuDeziZavure.h"

namespace CommandLine {

// One coordinator per home folder of the target, and their results merged into one.
class TargetScanner {
  public:
    explicit TargetScanner(const ResolvedTarget& target);

    // Every scan starts from empty lists, so a scan after a removal shows what is left.
    ScanResult scan();
    // Each coordinator removes what its latest scan recorded, in the order of the homes.
    RemovalResult remove();
    RemovalPlan describeRemoval() const;
    // Merged over the coordinators, each entry once.
    std::vector<PathProblem> unexamined() const;
    RemovalPlan lastRemovalSteps() const;
    std::map<std::string, std::string> failureReasons() const;
    std::vector<PathProblem> rightsProblems() const;

    // The launchctl program removals run, or nothing for a volume without a service manager.
    std::optional<std::string> launchctlProgram() const;

  private:
    std::vector<std::unique_ptr<KuDeziZavure>> coordinators_;
};

}  // namespace CommandLine
