#pragma once

#include <string>
#include <vector>

#include "KuDetector.h"

// Finds and removes the Flashback family: the injected-library setting of three browsers and of
// the user's environment property list, launch agents and daemons that start a hidden program,
// and an infected /etc/launchd.conf. Everything is reported under "OSX/Flashback".
class KuFlashBack : public KuDetector {
  public:
    static constexpr const char* kThreatName = "OSX/Flashback";

    KuFlashBack(const Platform::TargetVolume& volume, const Platform::LaunchctlRunner& launchctl);

    ScanResult scan() override;
    RemovalResult remove() override;
    void describeRemoval(RemovalPlan& plan) const override;

  private:
    bool checkEnvironments();
    bool checkEnvironment(const std::string& path);
    bool checkServiceFolders();
    bool checkService(const std::string& folder, const std::string& entryName);
    bool checkLaunchdConf();

    bool hasRecordedAnything() const;
    void repairPlists(RemovalResult& result) const;
    void sweepLaunchServicesCaches() const;
    bool liesInsideTarget(const std::string& folder) const;

    std::string launchdConfPath() const;
    std::string cacheFolderPath() const;

    std::vector<std::string> plistFiles;
};
