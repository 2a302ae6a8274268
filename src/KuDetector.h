#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FileManager.h"
#include "Platform/LaunchctlRunner.h"
#include "Platform/PropertyList.h"
#include "Platform/TargetVolume.h"

// Threat name to the ordered, never empty list of host paths that belong to it.
using ScanResult = std::map<std::string, std::vector<std::string>>;
// The paths on which a removal failed, in the order it met them.
using RemovalResult = std::vector<std::string>;

// A property list that a removal rewrites without one key.
struct PlistRepair {
    std::string path;
    std::string removedKey;
};

// Everything a removal would do, in the order it would do it, without doing any of it.
struct RemovalPlan {
    bool unsetsInjectedVariable = false;
    std::vector<std::string> unloadedServices;  // unloaded, then deleted
    std::vector<PlistRepair> repairedPlists;
    std::vector<std::string> deletedFiles;
    std::vector<std::string> refusedFiles;  // operating-system files that are never deleted
    std::optional<std::string> sweptCacheFolder;
};

// What both detectors keep alike: the lists that `scan` fills and `remove` reads, the
// `addToBinFiles` rule, and the removal steps that both removers take the same way.
class KuDetector {
  public:
    KuDetector(const Platform::TargetVolume& volume, const Platform::LaunchctlRunner& launchctl);
    virtual ~KuDetector() = default;
    KuDetector(const KuDetector&) = delete;
    KuDetector& operator=(const KuDetector&) = delete;

    // Each scan starts from empty lists, so a second scan reports what is there now, once.
    virtual ScanResult scan() = 0;
    // Works only from what the latest scan recorded.
    virtual RemovalResult remove() = 0;
    virtual void describeRemoval(RemovalPlan& plan) const = 0;

    // Keeps each path once, in the order of its first addition (exact text equality).
    void addToBinFiles(const std::string& path);

    const std::vector<std::string>& recordedBinFiles() const { return binFiles; }
    const std::vector<std::string>& recordedServiceFiles() const { return serviceFiles; }

  protected:
    static constexpr const char* kInjectedVariable = "DYLD_INSERT_LIBRARIES";

    // The program a launch property list starts: "Program", or when that is absent the first
    // element of "ProgramArguments".
    static std::optional<std::string> programOf(const Platform::PlistDictionaryView& service);

    void clearServiceAndBinFiles();
    void unsetInjectedVariable() const;
    // Unloads each recorded service so launchd forgets the job, then deletes its property list.
    void unloadAndDeleteServices() const;
    // Deletes each recorded program or library; failures other than "nothing there" are reported.
    void deleteBinFiles(RemovalResult& result) const;
    void describeServicesAndBinFiles(RemovalPlan& plan) const;

    // Deletes a host path of the target, never following a link and never touching a file of the
    // operating system itself or anything outside the target.
    std::optional<Platform::FileError> deleteItem(const std::string& path) const;
    // The same, but the folder of the path must also resolve inside confineTo.
    std::optional<Platform::FileError> deleteItem(const std::string& path,
                                                  const std::string& confineTo) const;

    const Platform::TargetVolume& volume;
    const Platform::LaunchctlRunner& launchctl;
    std::vector<std::string> binFiles;
    std::vector<std::string> serviceFiles;
};
