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
#include "Session/Outcome.h"
#include "Session/Target.h"

namespace CommandLine {

using Session::Verdict;
using Session::verdictName;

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

// A session's outcome with what the report says about the run and its target.
struct ScanReport : Session::ScanOutcome {
    RunFacts run;
    Session::Target target;

    bool isClean() const { return verdict() == Verdict::kClean; }
};

struct CleanReport : Session::CleanOutcome {
    RunFacts run;
    Session::Target target;

    bool isClean() const { return verdict() == Verdict::kClean; }
};

}  // namespace CommandLine
