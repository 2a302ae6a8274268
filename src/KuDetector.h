// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "KuRemovalStep.h"
#include "Platform/FileManager.h"
#include "Platform/LaunchctlRunner.h"
#include "Platform/PropertyList.h"
#include "Platform/TargetVolume.h"

// Threat name to the ordered, never empty list of host paths that belong to it.
using ScanResult = std::map<std::string, std::vector<std::string>>;
// The paths on which a removal failed, in the order it met them.
using RemovalResult = std::vector<std::string>;
// Everything a removal would do, in the order it would do it.
using RemovalPlan = std::vector<RemovalStep>;

// What both detectors keep alike: the lists that `scan` fills and `remove` reads, the
// `addToBinFiles` rule, and the removal steps that both removers take the same way.
//
// The engine runs as root over files that anyone may have written, so a path read out of a file
// is a claim, not an order (see RemovalRules), every change is reached through the target's
// confined folder walk, and each place a scan could not look at is recorded, never taken as clean.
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
    // Appends the steps `remove` would take now, without taking any.
    virtual void describeRemoval(RemovalPlan& plan) const = 0;

    // Keeps each path once, in the order of its first addition (exact text equality).
    void addToBinFiles(const std::string& path);

    const std::vector<std::string>& recordedBinFiles() const { return binFiles; }
    const std::vector<std::string>& recordedServiceFiles() const { return serviceFiles; }
    // The places the latest scan meant to read but could not, with the reason.
    const std::vector<PathProblem>& unexamined() const { return unexaminedPlaces; }
    // The steps of the latest removal with their outcomes.
    const RemovalPlan& lastRemovalSteps() const { return removalSteps; }
    // Each planned deletion or repair that this process lacks the rights to carry out.
    std::vector<PathProblem> rightsProblems() const;

  protected:
    static constexpr const char* kInjectedVariable = "DYLD_INSERT_LIBRARIES";

    // The program a launch property list starts: "Program", or when that is absent the first
    // element of "ProgramArguments".
    static std::optional<std::string> programOf(const Platform::PlistDictionaryView& service);

    // --- scanning
    void startScan();
    // A property list, or nothing; one that could not be looked at is recorded as unexamined.
    std::optional<Platform::PropertyList> loadForScan(const std::string& path,
                                                      uid_t* owner = nullptr);
    std::optional<std::vector<std::string>> listForScan(const std::string& folder);
    void noteUnexamined(const std::string& path, const std::string& reason);
    // A path given as a value inside a file, as launchd would take it: "~" is the home folder, and
    // a relative path starts at the root of the target, never at our working folder.
    std::optional<std::string> pathFromValue(const std::string& value) const;
    // Records a bin file that a file of the given owner named, with its role.
    void addClaimedBinFile(const std::string& path, uid_t namerOwner, RemovalStep::Role role);
    void addTrustedBinFile(const std::string& path, RemovalStep::Role role);
    // A service list, and the program it starts when that is to be deleted too.
    void recordService(const std::string& listPath, const std::optional<std::string>& program);

    // --- removing
    void startRemoval();
    void unsetInjectedVariable();
    // Unloads each recorded service first, so launchd stops the job before its files go.
    void unloadServices();
    // Deletes each recorded program or library, except those in kept (path to the reason);
    // failures other than "nothing there" are reported.
    void deleteBinFiles(RemovalResult& result, const std::map<std::string, std::string>& kept);
    // Deletes each service list after its program: a list whose program could not be removed
    // stays, so the next scan still finds both.
    void deleteServiceLists();
    std::optional<Platform::FileError> deleteItem(const std::string& path) const;
    std::optional<Platform::FileError> deleteItem(const std::string& path,
                                                  const std::string& confineTo) const;
    RemovalStep& recordStep(RemovalStep step);

    // --- planning
    void describeUnsetenv(RemovalPlan& plan) const;
    void describeServicesAndBinFiles(RemovalPlan& plan,
                                     const std::map<std::string, std::string>& kept) const;
    // Why a deletion will be withheld whatever the rights: a file of the operating system, or a
    // claim that the file's owner could not make. Nothing when it would go ahead.
    std::optional<std::string> withheldReason(const std::string& path) const;

    // The trusted folder a change to path starts its walk from: the volume's root, or the home
    // folder when that lies outside the volume.
    std::string confinementFor(const std::string& path) const;
    Platform::RemovalRules rulesFor(const std::string& path) const;
    RemovalStep::Role roleOf(const std::string& binFile) const;

    const Platform::TargetVolume& volume;
    const Platform::LaunchctlRunner& launchctl;
    std::vector<std::string> binFiles;
    std::vector<std::string> serviceFiles;
    RemovalStep::Role serviceRole = RemovalStep::Role::kServiceList;

  private:
    std::vector<PathProblem> unexaminedPlaces;
    // For bin files read out of a file's content: the owners of the files that named them.
    std::map<std::string, std::vector<uid_t>> claims;
    std::map<std::string, RemovalStep::Role> binRoles;
    std::map<std::string, std::string> programOfService;
    RemovalPlan removalSteps;
    // Bin files the latest removal could not delete (or kept): their lists stay.
    std::vector<std::string> binFilesLeft;
};
