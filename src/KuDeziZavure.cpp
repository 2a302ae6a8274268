// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuDeziZavure.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "AgentTrojan/KuAgentTrojan.h"
#include "FlashBack/KuFlashBack.h"

KuDeziZavure::KuDeziZavure()
    : KuDeziZavure(Platform::TargetVolume::runningSystem(), Platform::LaunchctlRunner()) {}

KuDeziZavure::KuDeziZavure(Platform::TargetVolume target, Platform::LaunchctlRunner launchctl,
                           ScanReach reach)
    : target_(std::move(target)),
      launchctl_(std::move(launchctl)),
      antiAgentTrojan(std::make_unique<KuAgentTrojan>(target_, launchctl_, reach)),
      antiFlashback(std::make_unique<KuFlashBack>(target_, launchctl_, reach)) {}

KuDeziZavure::~KuDeziZavure() = default;

void KuDeziZavure::watchScans(KuScanWatch* watch) {
    antiAgentTrojan->watchScans(watch);
    antiFlashback->watchScans(watch);
}

bool KuDeziZavure::scanStopped() const {
    return antiAgentTrojan->scanStopped() || antiFlashback->scanStopped();
}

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

namespace {

// Both detectors' problems, each once, in one pass.
std::vector<PathProblem> joined(const std::vector<PathProblem>& first,
                                const std::vector<PathProblem>& second) {
    std::vector<PathProblem> all;
    std::unordered_set<std::string> seen;
    for (const auto* list : {&first, &second}) {
        for (const auto& problem : *list) {
            if (seen.insert(identityOf(problem)).second) all.push_back(problem);
        }
    }
    return all;
}

}  // namespace

std::vector<PathProblem> KuDeziZavure::unexamined() const {
    return joined(antiAgentTrojan->unexamined(), antiFlashback->unexamined());
}

std::vector<SuspectList> KuDeziZavure::suspects() const {
    // A list that starts a hidden program is Flashback's and goes with it, whatever its name.
    const std::vector<std::string>& flashbackLists = antiFlashback->recordedServiceFiles();
    std::vector<SuspectList> suspects = antiAgentTrojan->suspects();
    std::erase_if(suspects, [&](const SuspectList& suspect) {
        return std::find(flashbackLists.begin(), flashbackLists.end(), suspect.path) !=
               flashbackLists.end();
    });
    // Then the settings that inject only the system's own libraries.
    const std::vector<SuspectList>& settings = antiFlashback->suspects();
    suspects.insert(suspects.end(), settings.begin(), settings.end());
    return suspects;
}

RemovalPlan KuDeziZavure::lastRemovalSteps() const {
    RemovalPlan steps = antiAgentTrojan->lastRemovalSteps();
    const RemovalPlan& flashbackSteps = antiFlashback->lastRemovalSteps();
    steps.insert(steps.end(), flashbackSteps.begin(), flashbackSteps.end());
    return steps;
}

std::map<std::string, Problem> KuDeziZavure::failureReasons() const {
    return failureReasonsOf(lastRemovalSteps());
}

std::vector<PathProblem> KuDeziZavure::rightsProblems() const {
    return joined(antiAgentTrojan->rightsProblems(), antiFlashback->rightsProblems());
}
