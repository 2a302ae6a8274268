// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/ThreatListing.h"
#include "KuDetector.h"

namespace CommandLine {

// "incomplete": nothing was found, but some places could not be examined, so nothing can be
// promised either.
enum class Verdict { kClean, kInfected, kIncomplete };

// The verdict's word in reports: "clean", "infected" or "incomplete".
inline std::string_view verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            return "clean";
        case Verdict::kInfected:
            return "infected";
        case Verdict::kIncomplete:
            return "incomplete";
    }
    return "incomplete";
}

inline int exitStatusFor(Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            return kExitClean;
        case Verdict::kInfected:
            return kExitFound;
        case Verdict::kIncomplete:
            return kExitError;
    }
    return kExitError;
}

// What a report says about the run itself rather than the target's files.
struct RunFacts {
    std::chrono::system_clock::time_point started;
    // What looked wrong about the target (not a Mac volume, a home outside the root).
    std::vector<std::string> warnings;
};

struct ScanReport {
    RunFacts run;
    ResolvedTarget target;
    ThreatListing found;
    std::vector<PathProblem> unexamined;
    // Lists under a trojan's name that start a program no table knows: shown, never removed, and
    // no part of the verdict, which speaks of known threats only.
    std::vector<SuspectList> suspects;

    Verdict verdict() const {
        if (!found.isEmpty()) return Verdict::kInfected;
        return unexamined.empty() ? Verdict::kClean : Verdict::kIncomplete;
    }
    bool isClean() const { return verdict() == Verdict::kClean; }
};

struct CleanReport {
    RunFacts run;
    ResolvedTarget target;
    ThreatListing found;
    RemovalResult removalFailures;
    std::map<std::string, std::string> failureReasons;
    // What the scans could not examine, before and after the removal.
    std::vector<PathProblem> unexamined;
    // What the first scan found suspect; a clean never touches these lists.
    std::vector<SuspectList> suspects;
    // For a real clean: every step taken, with its outcome. Neither these steps nor the plan's hold
    // launchctl steps for a target without a service manager: nothing would run them.
    RemovalPlan steps;
    // What the scan after the removal found; for a dry run, everything found.
    ThreatListing remaining;
    bool dryRun = false;
    // For a dry run: what a removal would do.
    std::optional<RemovalPlan> plan;
    // Nothing for a volume without a service manager.
    std::optional<std::string> launchctlProgram;
    // The quarantine entry that holds the originals of what the clean changed.
    std::optional<std::string> quarantineEntry;

    Verdict verdict() const {
        if (!remaining.isEmpty() || !removalFailures.empty()) return Verdict::kInfected;
        return unexamined.empty() ? Verdict::kClean : Verdict::kIncomplete;
    }
    bool isClean() const { return verdict() == Verdict::kClean; }
};

}  // namespace CommandLine
