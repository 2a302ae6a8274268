// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Problem.h"
#include "Quarantine/Store.h"

namespace Quarantine {

struct RefusedPath {
    std::string path;
    Platform::Problem reason;

    bool operator==(const RefusedPath&) const = default;
};

// What a restore put back, and what it refused and why; error is set when the entry itself could
// not be read or marked, and then nothing is listed.
struct RestoreOutcome {
    std::string entryId;
    std::vector<std::string> restored;
    std::vector<RefusedPath> refused;
    std::optional<std::string> error;
};

struct RestoreRequest {
    // An entry ID, or "latest" for the newest entry.
    std::string entry;
    // Only these paths (and what lies below them); every item when empty.
    std::vector<std::string> paths;
    // Check everything, change nothing.
    bool dryRun = false;
};

// Puts a clean's originals back: the same bytes, mode, owner, group and modification time, and the
// modification time of the folder that held each. It never overwrites: a deleted original whose
// path exists again is refused ("exists"), and so is a repaired list that no longer holds what the
// repair wrote. Every write reaches its folder from the folder the clean started from, without
// following anyone's links but root's, and creates its entry without replacing anything.
RestoreOutcome restore(const Store& store, const RestoreRequest& request);

}  // namespace Quarantine
