// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "KuDetector.h"

// Finds and removes the five trojans that each install one known launch agent in the user's
// ~/Library/LaunchAgents, told apart by the program that agent starts; also their publicly
// documented variants (other places, other programs, payloads left without their list), and
// reports lists of their names that start programs nobody has described.
class KuAgentTrojan : public KuDetector {
  public:
    KuAgentTrojan(const Platform::TargetVolume& volume, const Platform::LaunchctlRunner& launchctl,
                  ScanReach reach = ScanReach::kHomeAndVolume);

    ScanResult scan() override;
    void describeRemoval(RemovalPlan& plan) const override;

  private:
    // A threat and the programs, as the Mac writes them, that its list may start.
    struct KnownStarter {
        std::string threat;
        std::vector<std::string> programs;
    };
    // A list the tables name, as a host path, and every threat whose list it can be there.
    struct KnownList {
        std::string path;
        std::vector<std::string> threats;
        std::vector<KnownStarter> starters;
    };

    void initTrojanDefs();
    // The lists to read: each list name of the tables at each place this detector looks at.
    std::vector<KnownList> knownLists() const;
    void scanList(const KnownList& list, ScanResult& result);
    void recordFinding(const std::string& threatName, const std::string& listPath,
                       const std::string& programPath, ScanResult& result);
    // The tables' programs found at their places with no list of ours starting them.
    void scanLonePayloads(ScanResult& result);

    std::map<std::string, std::vector<std::string>> agentTrojanDefs;
};
