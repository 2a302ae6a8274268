// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the engine hands out, without the detectors or the property-list library behind them:
// the session layer and both front ends need these and nothing more of the engine.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KuRemovalStep.h"

// Threat name to the ordered, never empty list of host paths that belong to it.
using ScanResult = std::map<std::string, std::vector<std::string>>;

// A list at a trojan's place and under its name whose program no table knows. It may be a variant
// nobody has described yet or someone's own job: a person must judge it, so it is reported and
// never removed.
struct SuspectList {
    std::string path;
    // The threats that use a list of this name.
    std::vector<std::string> threats;
    // What it starts, as the list writes it; nothing when it names no program.
    std::optional<std::string> program;

    bool operator==(const SuspectList&) const = default;
};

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
