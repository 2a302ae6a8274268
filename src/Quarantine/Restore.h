// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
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

// What a restore put back, what it refused and why, and what it put back without all of it
// (notes). error is set when no entry could be read, and then nothing is listed; or when the
// originals were put back but their entry could not be marked.
struct RestoreOutcome {
    // The entries restored from, newest first.
    std::vector<std::string> entryIds;
    std::vector<std::string> restored;
    std::vector<RefusedPath> refused;
    std::vector<RefusedPath> notes;
    std::optional<Platform::Problem> error;
    // What the entries say of the paths above: the restored ones that were lists the clean
    // repaired (put back as they were) rather than files it removed, and each path's threat.
    std::vector<std::string> restoredLists;
    std::map<std::string, std::string> threats;
};

struct RestoreRequest {
    // An entry ID, or "latest": the newest entry, or with paths the newest entry that holds each.
    std::string entry;
    // Only these paths (and what lies below them); every item when empty. "/" holds everything.
    std::vector<std::string> paths;
    // Check everything, change nothing.
    bool dryRun = false;
};

// Puts a clean's originals back: the same bytes (checked against their SHA-256, in pieces,
// whatever their size), owner, group, permission bits, extended attributes and modification
// time, and the modification time of the folder that held each.
//
// It writes only where its clean read: an item is restored only when its entry pins the base its
// walk starts from (the target's root or a home) and that base is still the very folder pinned,
// reached from / without following any link; when its path lies inside that base; and then its
// folder is reached from the base without following anyone's link but root's. It never
// overwrites: a deleted original whose path exists again is refused ("exists"), and so is a
// repaired list that no longer holds what the repair wrote. Set-user-ID and set-group-ID bits are
// never given back (noted per item); a named pipe is made again, a socket or a device is not.
RestoreOutcome restore(const Store& store, const RestoreRequest& request);

}  // namespace Quarantine
