// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuDetector.h"

#include <algorithm>
#include <cerrno>

#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"

using Platform::DiagnosticLog;
using Platform::FileError;
using Action = RemovalStep::Action;
using Outcome = RemovalStep::Outcome;
using Role = RemovalStep::Role;

namespace {

constexpr const char* kOperatingSystemFile = "a file of the operating system is never deleted";
constexpr const char* kListKeptForProgram =
    "kept so the next scan finds it again: the program it starts could not be removed";

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

KuDetector::KuDetector(const Platform::TargetVolume& volume,
                       const Platform::LaunchctlRunner& launchctl)
    : volume(volume), launchctl(launchctl) {}

void KuDetector::addToBinFiles(const std::string& path) {
    if (!contains(binFiles, path)) binFiles.push_back(path);
}

std::optional<std::string> KuDetector::programOf(const Platform::PlistDictionaryView& service) {
    if (auto program = service.stringValue("Program")) return program;
    return service.firstArrayString("ProgramArguments");
}

// ---------------------------------------------------------------------------------------------
// Scanning

void KuDetector::startScan() {
    binFiles.clear();
    serviceFiles.clear();
    unexaminedPlaces.clear();
    claims.clear();
    binRoles.clear();
    programOfService.clear();
}

std::optional<Platform::PropertyList> KuDetector::loadForScan(const std::string& path,
                                                              uid_t* owner) {
    Platform::PlistLoad load = Platform::PropertyList::load(path);
    if (load.status == Platform::PlistLoad::Status::kUnreadable) noteUnexamined(path, load.reason);
    if (owner) *owner = load.owner;
    return std::move(load.list);
}

std::optional<std::vector<std::string>> KuDetector::listForScan(const std::string& folder) {
    Platform::ScannedFolder listing = Platform::FileManager::listForScan(folder);
    if (!listing.reason.empty()) noteUnexamined(folder, listing.reason);
    return std::move(listing.names);
}

void KuDetector::noteUnexamined(const std::string& path, const std::string& reason) {
    PathProblem place{path, reason};
    if (std::find(unexaminedPlaces.begin(), unexaminedPlaces.end(), place) ==
        unexaminedPlaces.end()) {
        unexaminedPlaces.push_back(std::move(place));
    }
}

std::optional<std::string> KuDetector::pathFromValue(const std::string& value) const {
    if (value.empty()) return std::nullopt;
    if (value.starts_with('~') || value.starts_with('/')) return volume.hostPath(value);
    return volume.hostPath("/" + value);
}

void KuDetector::addClaimedBinFile(const std::string& path, uid_t namerOwner, Role role) {
    addToBinFiles(path);
    auto& owners = claims[path];
    if (std::find(owners.begin(), owners.end(), namerOwner) == owners.end()) {
        owners.push_back(namerOwner);
    }
    binRoles.emplace(path, role);
}

void KuDetector::addTrustedBinFile(const std::string& path, Role role) {
    addToBinFiles(path);
    binRoles.emplace(path, role);
}

void KuDetector::recordService(const std::string& listPath,
                               const std::optional<std::string>& program) {
    serviceFiles.push_back(listPath);
    if (program) programOfService[listPath] = *program;
}

// ---------------------------------------------------------------------------------------------
// Removing

void KuDetector::startRemoval() {
    removalSteps.clear();
    binFilesLeft.clear();
}

RemovalStep& KuDetector::recordStep(RemovalStep step) {
    removalSteps.push_back(std::move(step));
    return removalSteps.back();
}

void KuDetector::unsetInjectedVariable() {
    launchctl.unsetenv(kInjectedVariable);
    if (launchctl.program()) {
        recordStep({Action::kUnsetenv,
                    Role::kInjectedVariable,
                    kInjectedVariable,
                    {},
                    Outcome::kDone,
                    {}});
    }
}

void KuDetector::unloadServices() {
    for (const auto& path : serviceFiles) {
        launchctl.unload(path);
        if (launchctl.program()) {
            recordStep({Action::kUnload, serviceRole, path, {}, Outcome::kDone, {}});
        }
    }
}

void KuDetector::deleteBinFiles(RemovalResult& result,
                                const std::map<std::string, std::string>& kept) {
    for (const auto& path : binFiles) {
        RemovalStep& step =
            recordStep({Action::kDelete, roleOf(path), path, {}, Outcome::kDone, {}});
        std::optional<FileError> error;
        if (auto keptBecause = kept.find(path); keptBecause != kept.end()) {
            error = FileError::refused(keptBecause->second);
        } else {
            error = deleteItem(path);
        }
        if (!error || error->code == Platform::kFileNoSuchFile) continue;
        step.outcome = Outcome::kFailed;
        step.reason = error->reason();
        binFilesLeft.push_back(path);
        DiagnosticLog::writeFormat("[RoZize] remove error - %@", {path});
        result.push_back(path);
    }
}

void KuDetector::deleteServiceLists() {
    for (const auto& path : serviceFiles) {
        RemovalStep& step =
            recordStep({Action::kDelete, serviceRole, path, {}, Outcome::kDone, {}});
        auto program = programOfService.find(path);
        if (program != programOfService.end() && contains(binFilesLeft, program->second)) {
            step.outcome = Outcome::kFailed;
            step.reason = kListKeptForProgram;
        } else if (auto error = deleteItem(path);
                   error && error->code != Platform::kFileNoSuchFile) {
            // The outcome never reaches the removal result: a list left behind is found again.
            step.outcome = Outcome::kFailed;
            step.reason = error->reason();
        }
        DiagnosticLog::writeFormat("[RoZize] unload - %@", {path});
    }
}

std::optional<FileError> KuDetector::deleteItem(const std::string& path) const {
    if (volume.isOperatingSystemFile(path)) return FileError::refused(kOperatingSystemFile);
    return Platform::FileManager::removeItem(path, rulesFor(path));
}

std::optional<FileError> KuDetector::deleteItem(const std::string& path,
                                                const std::string& confineTo) const {
    if (volume.isOperatingSystemFile(path)) return FileError::refused(kOperatingSystemFile);
    return Platform::FileManager::removeItem(path, {confineTo, std::nullopt});
}

// ---------------------------------------------------------------------------------------------
// Planning

void KuDetector::describeUnsetenv(RemovalPlan& plan) const {
    if (!launchctl.program()) return;
    plan.push_back(
        {Action::kUnsetenv, Role::kInjectedVariable, kInjectedVariable, {}, Outcome::kPlanned, {}});
}

void KuDetector::describeServicesAndBinFiles(RemovalPlan& plan,
                                             const std::map<std::string, std::string>& kept) const {
    if (launchctl.program()) {
        for (const auto& path : serviceFiles) {
            plan.push_back({Action::kUnload, serviceRole, path, {}, Outcome::kPlanned, {}});
        }
    }
    std::vector<std::string> left;
    for (const auto& path : binFiles) {
        RemovalStep step{Action::kDelete, roleOf(path), path, {}, Outcome::kPlanned, {}};
        if (auto keptBecause = kept.find(path); keptBecause != kept.end()) {
            step.reason = keptBecause->second;
        } else if (auto withheld = withheldReason(path)) {
            step.reason = *withheld;
        }
        if (!step.reason.empty()) left.push_back(path);
        plan.push_back(std::move(step));
    }
    for (const auto& path : serviceFiles) {
        RemovalStep step{Action::kDelete, serviceRole, path, {}, Outcome::kPlanned, {}};
        auto program = programOfService.find(path);
        if (program != programOfService.end() && contains(left, program->second)) {
            step.reason = kListKeptForProgram;
        } else if (auto withheld = withheldReason(path)) {
            step.reason = *withheld;
        }
        plan.push_back(std::move(step));
    }
}

std::optional<std::string> KuDetector::withheldReason(const std::string& path) const {
    if (volume.isOperatingSystemFile(path)) return std::string(kOperatingSystemFile);
    auto problem = Platform::FileManager::checkRemoval(path, rulesFor(path));
    // Only the engine's own refusals are certain; a lack of rights is the rights check's to say.
    if (problem && !problem->refusal.empty() && problem->code != Platform::kFileNoSuchFile) {
        return problem->reason();
    }
    return std::nullopt;
}

std::vector<PathProblem> KuDetector::rightsProblems() const {
    RemovalPlan plan;
    describeRemoval(plan);
    std::vector<PathProblem> problems;
    for (const auto& step : plan) {
        if (step.withheld()) continue;
        if (step.action != Action::kDelete && step.action != Action::kRepair) continue;
        auto problem = Platform::FileManager::checkRemoval(
            step.path, {confinementFor(step.path), std::nullopt});
        if (problem && problem->code != Platform::kFileNoSuchFile) {
            problems.push_back({step.path, problem->reason()});
        }
    }
    return problems;
}

std::string KuDetector::confinementFor(const std::string& path) const {
    // On a mounted volume an absolute link leads into the host's own folders: stay inside the
    // volume, or inside the copied home folder when that lies outside it.
    return Platform::Paths::isPathAtOrBelow(path, volume.root()) ? volume.root() : volume.home();
}

Platform::RemovalRules KuDetector::rulesFor(const std::string& path) const {
    Platform::RemovalRules rules{confinementFor(path), std::nullopt};
    if (auto claim = claims.find(path); claim != claims.end()) rules.namedByOwners = claim->second;
    return rules;
}

RemovalStep::Role KuDetector::roleOf(const std::string& binFile) const {
    auto role = binRoles.find(binFile);
    return role == binRoles.end() ? Role::kProgram : role->second;
}
