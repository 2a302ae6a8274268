#include "KuDetector.h"

#include <algorithm>
#include <cerrno>

#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"

using Platform::DiagnosticLog;

KuDetector::KuDetector(const Platform::TargetVolume& volume,
                       const Platform::LaunchctlRunner& launchctl)
    : volume(volume), launchctl(launchctl) {}

void KuDetector::addToBinFiles(const std::string& path) {
    if (std::find(binFiles.begin(), binFiles.end(), path) == binFiles.end()) {
        binFiles.push_back(path);
    }
}

std::optional<std::string> KuDetector::programOf(const Platform::PlistDictionaryView& service) {
    if (auto program = service.stringValue("Program")) return program;
    return service.firstArrayString("ProgramArguments");
}

void KuDetector::clearServiceAndBinFiles() {
    binFiles.clear();
    serviceFiles.clear();
}

void KuDetector::unsetInjectedVariable() const { launchctl.unsetenv(kInjectedVariable); }

void KuDetector::unloadAndDeleteServices() const {
    for (const auto& path : serviceFiles) {
        launchctl.unload(path);
        deleteItem(path);
        DiagnosticLog::writeFormat("[RoZize] unload - %@", {path});
    }
}

void KuDetector::deleteBinFiles(RemovalResult& result) const {
    for (const auto& path : binFiles) {
        auto error = deleteItem(path);
        if (error && error->code != Platform::kFileNoSuchFile) {
            DiagnosticLog::writeFormat("[RoZize] remove error - %@", {path});
            result.push_back(path);
        }
    }
}

void KuDetector::describeServicesAndBinFiles(RemovalPlan& plan) const {
    plan.unloadedServices.insert(plan.unloadedServices.end(), serviceFiles.begin(),
                                 serviceFiles.end());
    for (const auto& path : binFiles) {
        auto& list = volume.isOperatingSystemFile(path) ? plan.refusedFiles : plan.deletedFiles;
        list.push_back(path);
    }
}

std::optional<Platform::FileError> KuDetector::deleteItem(const std::string& path) const {
    // On a mounted volume an absolute link leads into the host's own folders: stay inside the
    // volume, or inside the copied home folder when that lies outside it.
    return deleteItem(path, Platform::Paths::isPathAtOrBelow(path, volume.root()) ? volume.root()
                                                                                  : volume.home());
}

std::optional<Platform::FileError> KuDetector::deleteItem(const std::string& path,
                                                          const std::string& confineTo) const {
    if (volume.isOperatingSystemFile(path)) {
        return Platform::FileError{Platform::kFileWriteNoPermission, EPERM};
    }
    return Platform::FileManager::removeItem(path, confineTo);
}
