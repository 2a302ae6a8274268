// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "KuDetector.h"

// Finds and removes the five trojans that each install one known launch agent in the user's
// ~/Library/LaunchAgents, told apart by the program that agent starts.
class KuAgentTrojan : public KuDetector {
  public:
    KuAgentTrojan(const Platform::TargetVolume& volume, const Platform::LaunchctlRunner& launchctl);

    ScanResult scan() override;
    void describeRemoval(RemovalPlan& plan) const override;

  private:
    void initTrojanDefs();
    std::optional<std::vector<std::string>> scanOne(const std::string& threatName,
                                                    const std::vector<std::string>& definition);

    std::map<std::string, std::vector<std::string>> agentTrojanDefs;
};
