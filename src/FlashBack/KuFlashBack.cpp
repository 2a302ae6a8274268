#include "FlashBack/KuFlashBack.h"

#include <array>
#include <climits>
#include <cstdlib>

#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"
#include "Platform/Utf8.h"

using Platform::DiagnosticLog;
using Platform::FileManager;
using Platform::PropertyList;
namespace Paths = Platform::Paths;

namespace {

constexpr std::array<const char*, 3> kBrowserInfoPlists = {
    "/Applications/Safari.app/Contents/Info.plist",
    "/Applications/Firefox.app/Contents/Info.plist",
    "/Applications/Google Chrome.app/Contents/Info.plist",
};
constexpr const char* kEnvironmentPlistName = "environment.plist";
constexpr const char* kLaunchServicesCaches[] = {
    "com.apple.LaunchServices-034501.csstore",
    "com.apple.LaunchServices-025501.csstore",
};

// The environment property list carries the variables at its root; a browser's Info.plist under
// "LSEnvironment". The file name alone decides which.
bool holdsEnvironmentAtRoot(const std::string& path) {
    return Paths::lastPathComponent(path) == kEnvironmentPlistName;
}

bool namesHiddenProgram(const std::string& program) {
    std::string name = Paths::lastPathComponent(program);
    return !name.empty() && name.front() == '.';
}

bool isLaunchServicesCache(const std::string& relativePath) {
    for (const char* name : kLaunchServicesCaches) {
        if (relativePath.find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// On a mounted volume /var may be an absolute link that leads into the host's own /var.
bool KuFlashBack::liesInsideTarget(const std::string& folder) const {
    if (volume.isRunningSystem()) return true;
    char resolvedFolder[PATH_MAX];
    char resolvedRoot[PATH_MAX];
    return ::realpath(folder.c_str(), resolvedFolder) &&
           ::realpath(volume.root().c_str(), resolvedRoot) &&
           Paths::isPathAtOrBelow(resolvedFolder, resolvedRoot);
}

KuFlashBack::KuFlashBack(const Platform::TargetVolume& volume,
                         const Platform::LaunchctlRunner& launchctl)
    : KuDetector(volume, launchctl) {}

ScanResult KuFlashBack::scan() {
    clearServiceAndBinFiles();
    plistFiles.clear();
    bool found = checkEnvironments();
    found = checkServiceFolders() || found;
    found = checkLaunchdConf() || found;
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
    auto plist = PropertyList::readFile(path);
    if (!plist) return false;
    std::optional<Platform::PlistDictionaryView> environment =
        holdsEnvironmentAtRoot(path) ? plist->root()
                                     : plist->root().dictionaryValue("LSEnvironment");
    if (!environment) return false;
    auto library = environment->stringValue(kInjectedVariable);
    if (!library) return false;

    DiagnosticLog::writeFormat("[RoZize] detect %@ - %@", {path, *library});
    plistFiles.push_back(path);
    // The whole value is one path: a list of libraries joined by ":" is not split.
    addToBinFiles(volume.hostPath(*library));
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
        auto entries = FileManager::contentsOfDirectory(folder);
        if (!entries) continue;
        for (const auto& entry : *entries) found = checkService(folder, entry) || found;
    }
    return found;
}

bool KuFlashBack::checkService(const std::string& folder, const std::string& entryName) {
    std::string path = Paths::appendingPathComponent(folder, entryName);
    auto plist = PropertyList::readFile(path);
    if (!plist) return false;
    auto program = programOf(plist->root());
    if (!program || !namesHiddenProgram(*program)) return false;

    DiagnosticLog::writeFormat("[RoZize] detect %@ - %@", {entryName, *program});
    serviceFiles.push_back(path);
    addToBinFiles(volume.hostPath(*program));
    return true;
}

bool KuFlashBack::checkLaunchdConf() {
    std::string path = launchdConfPath();
    auto text = FileManager::readRegularFile(path, PropertyList::kMaxFileBytes);
    if (!text || !Platform::isValidUtf8(*text)) return false;
    // Even a commented-out line shows the file was written by the trojan.
    if (text->find(kInjectedVariable) == std::string::npos) return false;

    DiagnosticLog::writeFormat("[RoZize] detect conf file - %@", {path});
    addToBinFiles(path);
    return true;
}

RemovalResult KuFlashBack::remove() {
    RemovalResult result;
    if (!hasRecordedAnything()) return result;
    unsetInjectedVariable();
    unloadAndDeleteServices();
    repairPlists(result);
    deleteBinFiles(result);
    sweepLaunchServicesCaches();
    return result;
}

void KuFlashBack::repairPlists(RemovalResult& result) const {
    for (const auto& path : plistFiles) {
        auto plist = PropertyList::readFile(path);
        if (!plist) continue;
        plist->removeKey(holdsEnvironmentAtRoot(path) ? kInjectedVariable : "LSEnvironment");
        if (!plist->writeXmlAtomically(path)) {
            DiagnosticLog::writeFormat("[RoZize] fix Info.plist error - %@", {path});
            result.push_back(path);
        }
    }
}

void KuFlashBack::sweepLaunchServicesCaches() const {
    // Only matching entries are kept from the walk; they are deleted afterwards in the order the
    // walk met them, so an entry below a deleted folder is still tried (and logged).
    std::string folder = cacheFolderPath();
    if (!liesInsideTarget(folder)) return;
    std::vector<std::string> matches;
    FileManager::forEachSubpath(folder, [&matches](const std::string& relativePath) {
        if (isLaunchServicesCache(relativePath)) matches.push_back(relativePath);
    });
    for (const auto& relativePath : matches) {
        std::string path = Paths::appendingPathComponent(folder, relativePath);
        // Any user can swap a folder below /var/folders for a link while the sweep runs: each
        // entry must still resolve inside the cache folder.
        deleteItem(path, folder);
        DiagnosticLog::writeFormat("[RoZize] remove cstore: %@", {path});
    }
}

void KuFlashBack::describeRemoval(RemovalPlan& plan) const {
    if (!hasRecordedAnything()) return;
    plan.unsetsInjectedVariable = true;
    for (const auto& path : plistFiles) {
        plan.repairedPlists.push_back(
            {path, holdsEnvironmentAtRoot(path) ? kInjectedVariable : "LSEnvironment"});
    }
    describeServicesAndBinFiles(plan);
    plan.sweptCacheFolder = cacheFolderPath();
}

bool KuFlashBack::hasRecordedAnything() const {
    return !plistFiles.empty() || !binFiles.empty() || !serviceFiles.empty();
}

std::string KuFlashBack::launchdConfPath() const { return volume.hostPath("/etc/launchd.conf"); }

std::string KuFlashBack::cacheFolderPath() const { return volume.hostPath("/var/folders"); }
