// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "KuEngineTypes.h"

namespace Session {

// A scan result together with the size of each of its paths, measured right after the scan (a
// removal deletes the files afterwards).
struct ThreatListing {
    ScanResult threats;
    std::map<std::string, std::optional<std::uint64_t>> sizes;

    static ThreatListing measure(ScanResult threats);

    // The size measured for a path: nothing when nothing was there, or the path was not listed.
    std::optional<std::uint64_t> sizeOf(const std::string& path) const;
    bool isEmpty() const { return threats.empty(); }
    // All paths over all threat names, as the window counts its infected files.
    std::size_t infectedFileCount() const;
};

}  // namespace Session
