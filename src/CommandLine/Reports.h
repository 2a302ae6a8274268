#pragma once

#include <optional>
#include <string>

#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/ThreatListing.h"
#include "KuDetector.h"

namespace CommandLine {

struct ScanReport {
    ResolvedTarget target;
    ThreatListing found;

    bool isClean() const { return found.isEmpty(); }
};

struct CleanReport {
    ResolvedTarget target;
    ThreatListing found;
    RemovalResult removalFailures;
    // What the scan after the removal found; for a dry run, everything found.
    ThreatListing remaining;
    bool dryRun = false;
    // For a dry run: what a removal would do.
    std::optional<RemovalPlan> plan;
    // Nothing for a volume without a service manager.
    std::optional<std::string> launchctlProgram;

    bool isClean() const { return remaining.isEmpty() && removalFailures.empty(); }
};

}  // namespace CommandLine
