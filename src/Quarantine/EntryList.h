// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "Platform/Problem.h"
#include "Quarantine/Manifest.h"
#include "Quarantine/Store.h"

namespace Quarantine {

struct UnreadableEntry {
    std::string id;
    Platform::Problem reason;

    bool operator==(const UnreadableEntry&) const = default;
};

// The entries of a store, newest first, and those whose manifest could not be read, with why.
struct EntryList {
    std::vector<Entry> entries;
    std::vector<UnreadableEntry> unreadable;

    // Whether the store holds no entry at all, read or not.
    bool empty() const { return entries.empty() && unreadable.empty(); }
};

EntryList list(const Store& store);

// A path as an item's path is written: "." components and trailing slashes gone, ".." taken
// back a component (on the text alone, never following a link); "/" stays "/".
std::string normalPath(const std::string& path);

// Whether an item's path is path or lies below it, judged on whole components.
bool holds(const std::string& itemPath, const std::string& path);

}  // namespace Quarantine
