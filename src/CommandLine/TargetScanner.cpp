// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetScanner.h"

#include "CommandLine/ResultMerge.h"

namespace CommandLine {

TargetScanner::TargetScanner(const ResolvedTarget& target) {
    for (const auto& home : target.homes) {
        // A mounted disk has no launchd of its own; the host's must not be told about its jobs.
        Platform::LaunchctlRunner launchctl = target.isRunningSystem()
                                                  ? Platform::LaunchctlRunner()
                                                  : Platform::LaunchctlRunner::offline();
        coordinators_.push_back(std::make_unique<KuDeziZavure>(
            Platform::TargetVolume(target.root, home), std::move(launchctl)));
    }
}

ScanResult TargetScanner::scan() {
    std::vector<ScanResult> results;
    for (auto& coordinator : coordinators_) results.push_back(coordinator->scan());
    return ResultMerge::mergeScanResults(results);
}

RemovalResult TargetScanner::remove() {
    std::vector<RemovalResult> results;
    for (auto& coordinator : coordinators_) results.push_back(coordinator->remove());
    return ResultMerge::mergePathLists(results);
}

RemovalPlan TargetScanner::describeRemoval() const {
    std::vector<RemovalPlan> plans;
    for (const auto& coordinator : coordinators_) plans.push_back(coordinator->describeRemoval());
    return ResultMerge::mergeRemovalPlans(plans);
}

std::vector<PathProblem> TargetScanner::unexamined() const {
    std::vector<std::vector<PathProblem>> lists;
    for (const auto& coordinator : coordinators_) lists.push_back(coordinator->unexamined());
    return ResultMerge::mergeLists(lists);
}

RemovalPlan TargetScanner::lastRemovalSteps() const {
    std::vector<RemovalPlan> plans;
    for (const auto& coordinator : coordinators_) plans.push_back(coordinator->lastRemovalSteps());
    return ResultMerge::mergeRemovalPlans(plans);
}

std::map<std::string, std::string> TargetScanner::failureReasons() const {
    std::map<std::string, std::string> reasons;
    for (const auto& coordinator : coordinators_) reasons.merge(coordinator->failureReasons());
    return reasons;
}

std::vector<PathProblem> TargetScanner::rightsProblems() const {
    std::vector<std::vector<PathProblem>> lists;
    for (const auto& coordinator : coordinators_) lists.push_back(coordinator->rightsProblems());
    return ResultMerge::mergeLists(lists);
}

std::optional<std::string> TargetScanner::launchctlProgram() const {
    if (coordinators_.empty()) return std::nullopt;
    return coordinators_.front()->launchctl().program();
}

}  // namespace CommandLine
