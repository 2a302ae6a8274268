// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KuEngineTypes.h"
#include "Platform/LaunchctlRunner.h"
#include "Platform/TargetVolume.h"

class KuAgentTrojan;
class KuFlashBack;

// The single entry point of the threat engine: runs both detectors and merges what they return.
class KuDeziZavure {
  public:
    // The running system, with launchd driven through /bin/launchctl.
    KuDeziZavure();
    // Another target: a mounted volume (give it LaunchctlRunner::offline()) or a fixture volume
    // with a recording stand-in for launchctl.
    // Of several homes of one volume, only one coordinator should look at the volume's own
    // folders (ScanReach::kHomeAndVolume); the others are given kHomeOnly.
    KuDeziZavure(Platform::TargetVolume target, Platform::LaunchctlRunner launchctl,
                 ScanReach reach = ScanReach::kHomeAndVolume);
    ~KuDeziZavure();
    KuDeziZavure(const KuDeziZavure&) = delete;
    KuDeziZavure& operator=(const KuDeziZavure&) = delete;

    ScanResult scan();
    // The agent remover runs first, so its failures come first.
    RemovalResult remove();
    // What `remove` would do now, without doing it.
    RemovalPlan describeRemoval() const;

    // The places the latest scan could not look at, with the reason: a scan with any of these
    // and no finding is incomplete, never clean.
    std::vector<PathProblem> unexamined() const;
    // The lists of the latest scan that bear a trojan's name but start an unknown program, then the
    // settings that inject only the operating system's own libraries: no detector removes them;
    // they are reported for a person to judge and never removed.
    std::vector<SuspectList> suspects() const;
    // The steps of the latest removal with their outcomes, in the order they were taken.
    RemovalPlan lastRemovalSteps() const;
    // Why each path of the latest removal result failed.
    std::map<std::string, Problem> failureReasons() const;
    // Each planned deletion or repair that this process lacks the rights for; a removal should
    // not start unless this is empty.
    std::vector<PathProblem> rightsProblems() const;

    // Tells watch of each place the next scans read, and lets it stop them.
    void watchScans(KuScanWatch* watch);
    // Whether the watch stopped the latest scan: its result is then partial and means nothing.
    bool scanStopped() const;

    const Platform::TargetVolume& target() const { return target_; }
    const Platform::LaunchctlRunner& launchctl() const { return launchctl_; }

  private:
    Platform::TargetVolume target_;
    Platform::LaunchctlRunner launchctl_;

  public:
    // Created agent detector first; they live as long as the coordinator.
    const std::unique_ptr<KuAgentTrojan> antiAgentTrojan;
    const std::unique_ptr<KuFlashBack> antiFlashback;
};
