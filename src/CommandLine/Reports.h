#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/ThreatListing.h"
#include "KuDetector.h"

namespace CommandLine {

// "incomplete": nothing was found, but some places could not be examined, so nothing can be
// promised either.
enum class Verdict { kClean, kInfected, kIncomplete };

struct ScanReport {
    ResolvedTarget target;
    ThreatListing found;
    std::vector<PathProblem> unexamined;

    Verdict verdict() const {
        if (!found.isEmpty()) return Verdict::kInfected;
        return unexamined.empty() ? Verdict::kClean : Verdict::kIncomplete;
    }
    bool isClean() const { return verdict() == Verdict::kClean; }
};

struct CleanReport {
    ResolvedTarget target;
    ThreatListing found;
    RemovalResult removalFailures;
    std::map<std::string, std::string> failureReasons;
    // What the scans could not examine, before and after the removal.
    std::vector<PathProblem> unexamined;
    // For a real clean: every step taken, with its outcome.
    RemovalPlan steps;
    // What the scan after the removal found; for a dry run, everything found.
    ThreatListing remaining;
    bool dryRun = false;
    // For a dry run: what a removal would do.
    std::optional<RemovalPlan> plan;
    // Nothing for a volume without a service manager.
    std::optional<std::string> launchctlProgram;

    Verdict verdict() const {
        if (!remaining.isEmpty() || !removalFailures.empty()) return Verdict::kInfected;
        return unexamined.empty() ? Verdict::kClean : Verdict::kIncomplete;
    }
    bool isClean() const { return verdict() == Verdict::kClean; }
};

}  // namespace CommandLine
