// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the engine hands out, without the detectors or the property-list library behind them:
// the session layer and both front ends need these and nothing more of the engine.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KuRemovalStep.h"

// Threat name to the ordered, never empty list of host paths that belong to it.
using ScanResult = std::map<std::string, std::vector<std::string>>;

// A list that looks like a trojan's but that no table can call one: a person must judge it, so it
// is reported and never removed.
struct SuspectList {
    enum class Kind {
        // At a trojan's place and under its name, it starts a program no table knows there. It may
        // be a variant nobody has described yet or someone's own job.
        kUnknownProgram,
        // An environment setting (~/.MacOSX/environment.plist, an application's LSEnvironment)
        // that injects libraries the way Flashback does, but only files of the operating system
        // itself, as a developer's Guard Malloc does.
        kSystemLibraries,
    };

    std::string path;
    // The threats that use a list of this name (kUnknownProgram), or whose setting it is.
    std::vector<std::string> threats;
    // What it starts, as the list writes it; nothing when it names no program (and for
    // kSystemLibraries).
    std::optional<std::string> program;
    Kind kind = Kind::kUnknownProgram;
    // kSystemLibraries: the libraries it injects, as the setting writes them.
    std::optional<std::string> libraries = std::nullopt;

    bool operator==(const SuspectList&) const = default;
};

// The words the JSON uses for a kind: "unknown program", "system libraries".
inline std::string_view suspectKindName(SuspectList::Kind kind) {
    return kind == SuspectList::Kind::kSystemLibraries ? "system libraries" : "unknown program";
}

// Which places a detector looks at. The volume's own folders (/Library, /Applications) are the
// same for every home, so when several homes of one volume are scanned only one coordinator looks
// at them and each finding there is made once.
enum class ScanReach { kHomeAndVolume, kHomeOnly };

// The paths on which a removal failed, in the order it met them.
using RemovalResult = std::vector<std::string>;

// Everything a removal would do, in the order it would do it.
using RemovalPlan = std::vector<RemovalStep>;

// Watches a scan from outside: told of each place before it is read, and able to stop the scan
// there. It is called on the thread that scans.
class KuScanWatch {
  public:
    virtual ~KuScanWatch() = default;
    // False stops the scan: this place and every later one are skipped, never read.
    virtual bool examining(const std::string& place) = 0;
};
