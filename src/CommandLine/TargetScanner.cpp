// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetScanner.h"

#include "CommandLine/ResultMerge.h"

namespace CommandLine {

TargetScanner::TargetScanner(const ResolvedTarget& target) {
    for (const auto& home : target.homes) {
        // The volume's own folders are the same from every home: the first coordinator looks at
        // them, so what lies there is found, removed and reported once.
        ScanReach reach = coordinators_.empty() ? ScanReach::kHomeAndVolume : ScanReach::kHomeOnly;
        // A mounted disk has no launchd of its own; the host's must not be told about its jobs.
        Platform::LaunchctlRunner launchctl = target.isRunningSystem()
                                                  ? Platform::LaunchctlRunner()
                                                  : Platform::LaunchctlRunner::offline();
        coordinators_.push_back(std::make_unique<KuDeziZavure>(
            Platform::TargetVolume(target.root, home), std::move(launchctl), reach));
    }
}

ScanResult TargetScanner::scan() {
    std::vector<ScanResult> results;
    for (auto& coordinator : coordinators_) results.push_back(coordinator->scan());
    return ResultMerge::mergeScanResults(results);
}

RemovalResult TargetScanner::remove(KuOriginalKeeper* keeper) {
    RemovalPlan plan = describeRemoval();
    RemovalResult failures;
    if (!coordinators_.empty()) {
        const KuDeziZavure& first = *coordinators_.front();
        KuRemovalRun(first.target(), first.launchctl(), keeper).execute(plan, failures);
    }
    lastSteps_ = std::move(plan);
    return failures;
}

RemovalPlan TargetScanner::describeRemoval() const {
    std::vector<RemovalPlan> plans;
    for (const auto& coordinator : coordinators_) plans.push_back(coordinator->describeRemoval());
    return KuRemovalRun::merge(plans);
}

std::vector<PathProblem> TargetScanner::unexamined() const {
    std::vector<std::vector<PathProblem>> lists;
    for (const auto& coordinator : coordinators_) lists.push_back(coordinator->unexamined());
    return ResultMerge::mergeLists(lists);
}

std::vector<SuspectList> TargetScanner::suspects() const {
    std::vector<std::vector<SuspectList>> lists;
    for (const auto& coordinator : coordinators_) lists.push_back(coordinator->suspects());
    return ResultMerge::mergeSuspects(lists);
}

std::map<std::string, std::string> TargetScanner::failureReasons() const {
    std::map<std::string, std::string> reasons;
    for (const auto& step : lastSteps_) {
        if (step.outcome == RemovalStep::Outcome::kFailed) reasons.emplace(step.path, step.reason);
    }
    return reasons;
}

std::vector<PathProblem> TargetScanner::rightsProblems() const {
    return KuRemovalRun::rightsProblems(describeRemoval());
}

std::optional<std::string> TargetScanner::launchctlProgram() const {
    if (coordinators_.empty()) return std::nullopt;
    return coordinators_.front()->launchctl().program();
}

}  // namespace CommandLine
