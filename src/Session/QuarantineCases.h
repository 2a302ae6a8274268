// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Problem.h"
#include "Quarantine/EntryList.h"
#include "Quarantine/Manifest.h"
#include "Quarantine/Restore.h"
#include "Quarantine/Store.h"
#include "Session/Target.h"

namespace Session {

// What a store holds for a target: its entries, newest first, and the entries of the store that
// could not be read (by ID, with why). storeProblem is set when the store itself could not be
// opened; a store that was never made holds nothing.
struct QuarantineListing {
    std::vector<Quarantine::Entry> entries;
    std::vector<Quarantine::UnreadableEntry> unreadable;
    std::optional<Platform::Problem> storeProblem;
};

// The two things a person does with what a clean kept, done one way for every front end: look at
// the entries of a target, and put one back. Only the entries a clean of this very target made are
// listed or restored, so a window looking at one disk never puts back what was kept of another.
class QuarantineCases {
  public:
    QuarantineCases(std::string storeFolder, Target target)
        : storeFolder_(std::move(storeFolder)), target_(std::move(target)) {}

    QuarantineListing entries() const;
    // Puts back the entry with that ID ("latest" for the newest entry of the target).
    Quarantine::RestoreOutcome restore(const std::string& entryId) const;

    // Whether a clean of target made the entry.
    static bool madeFor(const Quarantine::Entry& entry, const Target& target);

  private:
    QuarantineListing entriesIn(const Quarantine::Store& store) const;

    std::string storeFolder_;
    Target target_;
};

}  // namespace Session
