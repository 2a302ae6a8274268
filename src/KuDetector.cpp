// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuDetector.h"

#include <algorithm>
#include <cerrno>

#include "Platform/Paths.h"

using Action = RemovalStep::Action;
using Outcome = RemovalStep::Outcome;
using Role = RemovalStep::Role;

namespace {

const Problem kListKeptForProgram = Problem::of(Problem::Kind::kListKeptForProgram);

}  // namespace

KuDetector::KuDetector(const Platform::TargetVolume& volume,
                       const Platform::LaunchctlRunner& launchctl, ScanReach reach)
    : volume(volume), launchctl(launchctl), reach(reach) {}

void KuDetector::addToBinFiles(const std::string& path) {
    if (binFileSet_.insert(path).second) binFiles.push_back(path);
}

std::optional<std::string> KuDetector::programOf(const Platform::PlistDictionaryView& service) {
    if (auto program = service.stringValue("Program")) return program;
    return service.firstArrayString("ProgramArguments");
}

// ---------------------------------------------------------------------------------------------
// Scanning

void KuDetector::startScan() {
    binFiles.clear();
    binFileSet_.clear();
    serviceFiles.clear();
    unexaminedPlaces.clear();
    unexaminedPaths_.clear();
    suspectLists.clear();
    scanStopped_ = false;
    claims.clear();
    binRoles.clear();
    foldersAllowed.clear();
    programOfService.clear();
}

std::optional<Platform::PropertyList> KuDetector::loadForScan(const std::string& path,
                                                              uid_t* owner) {
    if (!mayExamine(path)) return std::nullopt;
    return loaded(path, Platform::PropertyList::load(path, confinementFor(path)), owner);
}

std::optional<Platform::PropertyList> KuDetector::loadForScanIn(
    const Platform::ScannedFolder& listing, const std::string& folder, const std::string& name,
    uid_t* owner) {
    const std::string path = Platform::Paths::appendingPathComponent(folder, name);
    if (!mayExamine(path)) return std::nullopt;
    return loaded(
        path,
        Platform::PropertyList::loadFrom(Platform::FileManager::readForScanIn(
            listing, folder, name, Platform::PropertyList::kMaxFileBytes, confinementFor(path))),
        owner);
}

std::optional<Platform::PropertyList> KuDetector::loaded(const std::string& path,
                                                         Platform::PlistLoad load, uid_t* owner) {
    if (load.status == Platform::PlistLoad::Status::kUnreadable) noteUnexamined(path, load.reason);
    if (owner) *owner = load.owner;
    return std::move(load.list);
}

Platform::ScannedFolder KuDetector::listForScan(const std::string& folder) {
    if (!mayExamine(folder)) return {};
    Platform::ScannedFolder listing =
        Platform::FileManager::listForScan(folder, confinementFor(folder));
    if (listing.reason) noteUnexamined(folder, *listing.reason);
    return listing;
}

void KuDetector::noteUnexamined(const std::string& path, const Problem& reason) {
    PathProblem problem{path, reason};
    if (unexaminedPaths_.insert(identityOf(problem)).second) {
        unexaminedPlaces.push_back(std::move(problem));
    }
}

bool KuDetector::mayExamine(const std::string& path) {
    if (!scanStopped_ && scanWatch_ && !scanWatch_->examining(path)) scanStopped_ = true;
    return !scanStopped_;
}

void KuDetector::noteSuspect(SuspectList suspect) { suspectLists.push_back(std::move(suspect)); }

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

void KuDetector::addTrustedBinFile(const std::string& path, Role role, bool mayBeFolder) {
    addToBinFiles(path);
    binRoles.emplace(path, role);
    if (mayBeFolder) foldersAllowed.insert(path);
}

bool KuDetector::findLonePayload(const std::string& path, bool mayBeFolder) {
    if (binFileSet_.contains(path) || !mayExamine(path)) return false;
    Platform::ScannedPresence presence =
        Platform::FileManager::presenceForScan(path, confinementFor(path));
    if (presence.status == Platform::ScannedPresence::Status::kUnknown) {
        noteUnexamined(path, presence.reason);
    }
    if (presence.status != Platform::ScannedPresence::Status::kPresent) return false;
    addTrustedBinFile(path, Role::kLonePayload, mayBeFolder);
    return true;
}

void KuDetector::recordService(const std::string& listPath,
                               const std::optional<std::string>& program) {
    serviceFiles.push_back(listPath);
    if (program) programOfService[listPath] = *program;
}

// ---------------------------------------------------------------------------------------------
// Removing

RemovalResult KuDetector::remove() {
    RemovalPlan plan;
    describeRemoval(plan);
    RemovalResult result;
    KuRemovalRun(volume, launchctl).execute(plan, result);
    removalSteps = std::move(plan);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Planning

RemovalStep KuDetector::plannedStep(Action action, Role role, const std::string& path) const {
    RemovalStep step{action, role, path, {}, Outcome::kPlanned, {}, {}};
    step.execution.confineTo = confinementFor(path);
    if (auto claim = claims.find(path); claim != claims.end()) {
        step.execution.namedByOwners = claim->second;
    }
    step.execution.mayRemoveFolder = foldersAllowed.contains(path);
    return step;
}

void KuDetector::describeUnsetenv(RemovalPlan& plan) const {
    if (!launchctl.program()) return;
    plan.push_back(
        {Action::kUnsetenv, Role::kInjectedVariable, kInjectedVariable, {}, Outcome::kPlanned, {}});
}

void KuDetector::describeServicesAndBinFiles(RemovalPlan& plan,
                                             const PrerequisitesOf& binFilePrerequisites) const {
    if (launchctl.program()) {
        for (const auto& path : serviceFiles) {
            plan.push_back({Action::kUnload, serviceRole, path, {}, Outcome::kPlanned, {}});
        }
    }
    for (const auto& path : binFiles) {
        RemovalStep step = plannedStep(Action::kDelete, roleOf(path), path);
        if (auto prerequisites = binFilePrerequisites.find(path);
            prerequisites != binFilePrerequisites.end()) {
            step.execution.prerequisites = prerequisites->second;
        }
        if (auto withheld = withheldReason(step)) step.reason = *withheld;
        plan.push_back(std::move(step));
    }
    for (const auto& path : serviceFiles) {
        RemovalStep step = plannedStep(Action::kDelete, serviceRole, path);
        if (auto program = programOfService.find(path); program != programOfService.end()) {
            step.execution.prerequisites.push_back(
                {Action::kDelete, program->second, kListKeptForProgram});
        }
        if (auto withheld = withheldReason(step)) step.reason = *withheld;
        plan.push_back(std::move(step));
    }
}

std::optional<Problem> KuDetector::withheldReason(const RemovalStep& step) const {
    if (volume.isOperatingSystemFile(step.path))
        return Problem::of(Problem::Kind::kOperatingSystemFile);
    // Only the engine's own refusals are certain; a lack of rights (an immutable entry included)
    // is the rights check's to say, before anything changes.
    auto problem = Platform::FileManager::refusalOfRemoval(
        step.path,
        {step.execution.confineTo, step.execution.namedByOwners, step.execution.mayRemoveFolder});
    if (problem && problem->refusal && problem->code != Platform::kFileNoSuchFile) {
        return *problem->refusal;
    }
    return std::nullopt;
}

std::vector<PathProblem> KuDetector::rightsProblems() const {
    RemovalPlan plan;
    describeRemoval(plan);
    return KuRemovalRun::rightsProblems(plan);
}

std::string KuDetector::confinementFor(const std::string& path) const {
    // On a mounted volume an absolute link leads into the host's own folders: stay inside the
    // volume, or inside the copied home folder when that lies outside it.
    return Platform::Paths::isPathAtOrBelow(path, volume.root()) ? volume.root() : volume.home();
}

RemovalStep::Role KuDetector::roleOf(const std::string& binFile) const {
    auto role = binRoles.find(binFile);
    return role == binRoles.end() ? Role::kProgram : role->second;
}
