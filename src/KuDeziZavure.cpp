// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuDeziZavure.h"

#include <algorithm>

KuDeziZavure::KuDeziZavure()
    : KuDeziZavure(Platform::TargetVolume::runningSystem(), Platform::LaunchctlRunner()) {}

KuDeziZavure::KuDeziZavure(Platform::TargetVolume target, Platform::LaunchctlRunner launchctl)
    : target_(std::move(target)),
      launchctl_(std::move(launchctl)),
      antiAgentTrojan(std::make_unique<KuAgentTrojan>(target_, launchctl_)),
      antiFlashback(std::make_unique<KuFlashBack>(target_, launchctl_)) {}

ScanResult KuDeziZavure::scan() {
    ScanResult result = antiAgentTrojan->scan();
    for (auto& [threatName, paths] : antiFlashback->scan()) result[threatName] = std::move(paths);
    return result;
}

RemovalResult KuDeziZavure::remove() {
    RemovalResult result = antiAgentTrojan->remove();
    RemovalResult flashbackFailures = antiFlashback->remove();
    result.insert(result.end(), flashbackFailures.begin(), flashbackFailures.end());
    return result;
}

RemovalPlan KuDeziZavure::describeRemoval() const {
    RemovalPlan plan;
    antiAgentTrojan->describeRemoval(plan);
    antiFlashback->describeRemoval(plan);
    return plan;
}

std::vector<PathProblem> KuDeziZavure::unexamined() const {
    std::vector<PathProblem> places = antiAgentTrojan->unexamined();
    for (const auto& place : antiFlashback->unexamined()) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    return places;
}

RemovalPlan KuDeziZavure::lastRemovalSteps() const {
    RemovalPlan steps = antiAgentTrojan->lastRemovalSteps();
    const RemovalPlan& flashbackSteps = antiFlashback->lastRemovalSteps();
    steps.insert(steps.end(), flashbackSteps.begin(), flashbackSteps.end());
    return steps;
}

std::map<std::string, std::string> KuDeziZavure::failureReasons() const {
    std::map<std::string, std::string> reasons;
    for (const auto& step : lastRemovalSteps()) {
        if (step.outcome == RemovalStep::Outcome::kFailed) reasons.emplace(step.path, step.reason);
    }
    return reasons;
}

std::vector<PathProblem> KuDeziZavure::rightsProblems() const {
    std::vector<PathProblem> problems = antiAgentTrojan->rightsProblems();
    for (const auto& problem : antiFlashback->rightsProblems()) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
            problems.push_back(problem);
        }
    }
    return problems;
}
