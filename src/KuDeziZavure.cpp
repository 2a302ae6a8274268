#include "KuDeziZavure.h"

KuDeziZavure::KuDeziZavure()
    : KuDeziZavure(Platform::TargetVolume::runningSystem(), Platform::LaunchctlRunner()) {}

KuDeziZavure::KuDeziZavure(Platform::TargetVolume target, Platform::LaunchctlRunner launchctl)
    : target_(std::move(target)),
      launchctl_(std::move(launchctl)),
      antiAgentTrojan(std::make_unique<KuAgentTrojan>(target_, launchctl_)),
      antiFlashback(std::make_unique<KuFlashBack>(target_, launchctl_)) {}

ScanResult KuDeziZavure::scan() {
    ScanResult result = antiAgentTrojan->scan();
    for (auto& [threatName, paths] : antiFlashback->scan()) result[threatName] = std::move(paths);
    return result;
}

RemovalResult KuDeziZavure::remove() {
    RemovalResult result = antiAgentTrojan->remove();
    RemovalResult flashbackFailures = antiFlashback->remove();
    result.insert(result.end(), flashbackFailures.begin(), flashbackFailures.end());
    return result;
}

RemovalPlan KuDeziZavure::describeRemoval() const {
    RemovalPlan plan;
    antiAgentTrojan->describeRemoval(plan);
    antiFlashback->describeRemoval(plan);
    return plan;
}
