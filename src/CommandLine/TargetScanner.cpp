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

std::optional<std::string> TargetScanner::launchctlProgram() const {
    if (coordinators_.empty()) return std::nullopt;
    return coordinators_.front()->launchctl().program();
}

}  // namespace CommandLine
