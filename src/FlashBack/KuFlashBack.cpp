// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FlashBack/KuFlashBack.h"

#include <array>
#include <span>

#include "KuThreatVariants.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"
#include "Platform/TextFileSearch.h"

using Platform::DiagnosticLog;
using Platform::FileManager;
using Platform::PlistLoad;
using Platform::PropertyList;
namespace Paths = Platform::Paths;

namespace {

constexpr std::array<const char*, 3> kBrowserInfoPlists = {
    "/Applications/Safari.app/Contents/Info.plist",
    "/Applications/Firefox.app/Contents/Info.plist",
    "/Applications/Google Chrome.app/Contents/Info.plist",
};
constexpr const char* kEnvironmentPlistName = "environment.plist";
// The environment property list carries the variables at its root; a browser's Info.plist under
// "LSEnvironment". The file name alone decides which.
bool holdsEnvironmentAtRoot(const std::string& path) {
    return Paths::lastPathComponent(path) == kEnvironmentPlistName;
}

bool namesHiddenProgram(const std::string& program) {
    std::string name = Paths::lastPathComponent(program);
    return !name.empty() && name.front() == '.';
}

}  // namespace

KuFlashBack::KuFlashBack(const Platform::TargetVolume& volume,
                         const Platform::LaunchctlRunner& launchctl, ScanReach reach)
    : KuDetector(volume, launchctl, reach) {}

ScanResult KuFlashBack::scan() {
    startScan();
    plistFiles.clear();
    injectorsOf.clear();
    bool found = checkEnvironments();
    found = checkServiceFolders() || found;
    found = checkLaunchdConf() || found;
    // After the settings, so a library a setting still names keeps that claim and its repair.
    found = checkLonePayloads() || found;
    if (!found) return {};

    std::vector<std::string> paths;
    paths.reserve(plistFiles.size() + binFiles.size() + serviceFiles.size());
    paths.insert(paths.end(), plistFiles.begin(), plistFiles.end());
    paths.insert(paths.end(), binFiles.begin(), binFiles.end());
    paths.insert(paths.end(), serviceFiles.begin(), serviceFiles.end());
    return {{kThreatName, std::move(paths)}};
}

bool KuFlashBack::checkEnvironments() {
    bool found = false;
    for (const char* browser : kBrowserInfoPlists) {
        found = checkEnvironment(volume.hostPath(browser)) || found;
    }
    std::string environmentPlist = Paths::appendingPathComponent(volume.home(), ".MacOSX");
    found =
        checkEnvironment(Paths::appendingPathComponent(environmentPlist, kEnvironmentPlistName)) ||
        found;
    return found;
}

bool KuFlashBack::checkEnvironment(const std::string& path) {
    uid_t owner = 0;
    auto plist = loadForScan(path, &owner);
    if (!plist) return false;
    std::optional<Platform::PlistDictionaryView> environment =
        holdsEnvironmentAtRoot(path) ? plist->root()
                                     : plist->root().dictionaryValue("LSEnvironment");
    if (!environment) return false;
    auto library = environment->stringValue(kInjectedVariable);
    if (!library) return false;

    DiagnosticLog::writeFormat("[RoZize] detect %@ - %@", {path, *library});
    plistFiles.push_back(path);
    // The whole value is one path: a list of libraries joined by ":" is not split. It is only a
    // claim of whoever wrote the list (see RemovalRules).
    if (auto libraryPath = pathFromValue(*library)) {
        addClaimedBinFile(*libraryPath, owner, RemovalStep::Role::kInjectedLibrary);
        injectorsOf[*libraryPath].push_back(path);
    }
    return true;
}

bool KuFlashBack::checkServiceFolders() {
    const std::array<std::string, 3> folders = {
        Paths::appendingPathComponent(volume.home(), "Library/LaunchAgents"),
        volume.hostPath("/Library/LaunchAgents"),
        volume.hostPath("/Library/LaunchDaemons"),
    };
    bool found = false;
    for (const auto& folder : folders) {
        Platform::ScannedFolder listing = listForScan(folder);
        if (!listing.names) continue;
        for (const auto& entry : *listing.names) {
            found = checkService(listing, folder, entry) || found;
        }
    }
    return found;
}

bool KuFlashBack::checkService(const Platform::ScannedFolder& listing, const std::string& folder,
                               const std::string& entryName) {
    std::string path = Paths::appendingPathComponent(folder, entryName);
    uid_t owner = 0;
    auto plist = loadForScanIn(listing, folder, entryName, &owner);
    if (!plist) return false;
    auto program = programOf(plist->root());
    if (!program || !namesHiddenProgram(*program)) return false;

    DiagnosticLog::writeFormat("[RoZize] detect %@ - %@", {entryName, *program});
    auto programPath = pathFromValue(*program);
    recordService(path, programPath);
    if (programPath) addClaimedBinFile(*programPath, owner, RemovalStep::Role::kProgram);
    return true;
}

bool KuFlashBack::checkLaunchdConf() {
    std::string path = launchdConfPath();
    if (!mayExamine(path)) return false;
    // Read in chunks without a size cap: padding the file must not hide it.
    Platform::TextSearch search =
        Platform::TextFileSearch::search(path, kInjectedVariable, confinementFor(path));
    if (search.status == Platform::TextSearch::Status::kUnreadable) {
        noteUnexamined(path, search.reason);
    }
    // Even a commented-out line shows the file was written by the trojan.
    if (search.status != Platform::TextSearch::Status::kFound) return false;

    DiagnosticLog::writeFormat("[RoZize] detect conf file - %@", {path});
    addTrustedBinFile(path, RemovalStep::Role::kLaunchdConf);
    return true;
}

bool KuFlashBack::checkLonePayloads() {
    bool found = false;
    for (const auto& payload : ThreatVariants::payloadVariants()) {
        if (payload.threat != kThreatName) continue;
        if (!ThreatVariants::isInHome(payload.path) && !looksAtVolume()) continue;
        std::string path = volume.hostPath(payload.path);
        if (!findLonePayload(path, false)) continue;
        DiagnosticLog::writeFormat("[RoZize] detect %@", {kThreatName});
        found = true;
    }
    return found;
}

void KuFlashBack::describeRemoval(RemovalPlan& plan) const {
    if (!hasRecordedAnything()) return;
    RemovalPlan repairs;
    for (const auto& path : plistFiles) {
        RemovalStep step =
            plannedStep(RemovalStep::Action::kRepair, RemovalStep::Role::kRepairedList, path);
        step.key = repairKeyFor(path);
        if (auto problem = repairProblem(path)) step.reason = *problem;
        repairs.push_back(std::move(step));
    }
    // A library stays while any list that injects it could not be repaired, or the program that
    // list starts would no longer run.
    PrerequisitesOf libraryPrerequisites;
    for (const auto& [library, injectors] : injectorsOf) {
        for (const auto& list : injectors) {
            libraryPrerequisites[library].push_back(
                {RemovalStep::Action::kRepair,
                 list,
                 {Problem::Kind::kLibraryKeptForList, 0, list}});
        }
    }
    RemovalPlan servicesAndFiles;
    describeServicesAndBinFiles(servicesAndFiles, libraryPrerequisites);
    // In the order of a real removal: unload, repair, delete, sweep.
    auto deletions = std::find_if(
        servicesAndFiles.begin(), servicesAndFiles.end(),
        [](const RemovalStep& step) { return step.action != RemovalStep::Action::kUnload; });
    const std::size_t start = plan.size();
    describeUnsetenv(plan);
    plan.insert(plan.end(), servicesAndFiles.begin(), deletions);
    plan.insert(plan.end(), repairs.begin(), repairs.end());
    plan.insert(plan.end(), deletions, servicesAndFiles.end());
    // Cache entries are many, and the system rebuilds them: one step stands for the sweep.
    RemovalStep sweep = plannedStep(RemovalStep::Action::kSweep, RemovalStep::Role::kCacheFolder,
                                    cacheFolderPath());
    sweep.execution.confineTo = volume.root();
    plan.push_back(std::move(sweep));
    KuRemovalRun::predictKeeps(std::span(plan).subspan(start));
}

// The variable itself goes from the environment list, the whole environment from a browser's
// Info.plist.
const char* KuFlashBack::repairKeyFor(const std::string& path) {
    return holdsEnvironmentAtRoot(path) ? kInjectedVariable : "LSEnvironment";
}

std::optional<KuFlashBack::RepairedCopy> KuFlashBack::repairedCopy(const std::string& path) const {
    PlistLoad load = PropertyList::load(path, confinementFor(path));
    if (load.status == PlistLoad::Status::kAbsent) return std::nullopt;
    if (!load.list) return RepairedCopy{std::nullopt, load.noListProblem()};
    load.list->removeKey(repairKeyFor(path));
    return RepairedCopy{std::move(load.list), {}};
}

// What a repair would run into without trying it: a list that no longer reads, or one whose
// texts no form can carry faithfully.
std::optional<Problem> KuFlashBack::repairProblem(const std::string& path) const {
    std::optional<RepairedCopy> copy = repairedCopy(path);
    if (!copy) return std::nullopt;
    if (!copy->list) return copy->problem;
    Platform::PlistRewrite rewrite = copy->list->serializeForRewrite();
    if (rewrite.refusal) return std::move(rewrite.refusal);
    return std::nullopt;
}

bool KuFlashBack::hasRecordedAnything() const {
    return !plistFiles.empty() || !binFiles.empty() || !serviceFiles.empty();
}

std::string KuFlashBack::launchdConfPath() const { return volume.hostPath("/etc/launchd.conf"); }

std::string KuFlashBack::cacheFolderPath() const { return volume.hostPath("/var/folders"); }
