// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/QuarantineCases.h"

#include <algorithm>
#include <variant>

#include "Quarantine/Store.h"

namespace Session {
namespace {

Quarantine::RestoreOutcome refusedRestore(const std::string& entryId, Platform::Problem reason) {
    Quarantine::RestoreOutcome outcome;
    outcome.entryIds = {entryId};
    outcome.error = std::move(reason);
    return outcome;
}

}  // namespace

bool QuarantineCases::madeFor(const Quarantine::Entry& entry, const Target& target) {
    if (entry.root.path != target.root) return false;
    return std::all_of(entry.homes.begin(), entry.homes.end(), [&target](const auto& home) {
        return std::find(target.homes.begin(), target.homes.end(), home.path) != target.homes.end();
    });
}

QuarantineListing QuarantineCases::entries() const {
    auto opened = Quarantine::Store::open(storeFolder_, /*create=*/false);
    if (auto* problem = std::get_if<Platform::Problem>(&opened)) {
        QuarantineListing listing;
        listing.storeProblem = *problem;
        return listing;
    }
    return entriesIn(std::get<Quarantine::Store>(opened));
}

QuarantineListing QuarantineCases::entriesIn(const Quarantine::Store& store) const {
    QuarantineListing listing;
    Quarantine::EntryList all = Quarantine::list(store);
    listing.unreadable = std::move(all.unreadable);
    for (auto& entry : all.entries) {
        if (madeFor(entry, target_)) listing.entries.push_back(std::move(entry));
    }
    return listing;
}

Quarantine::RestoreOutcome QuarantineCases::restore(const std::string& entryId) const {
    // One store, opened once: the entry chosen is the entry restored.
    auto opened = Quarantine::Store::open(storeFolder_, /*create=*/false);
    if (auto* problem = std::get_if<Platform::Problem>(&opened)) {
        return refusedRestore(entryId, *problem);
    }
    const auto& store = std::get<Quarantine::Store>(opened);
    const QuarantineListing listing = entriesIn(store);
    const bool latest = entryId == "latest";
    auto chosen =
        std::find_if(listing.entries.begin(), listing.entries.end(),
                     [&](const Quarantine::Entry& entry) { return latest || entry.id == entryId; });
    if (chosen == listing.entries.end()) {
        return refusedRestore(entryId, Platform::Problem(Platform::Problem::Kind::kNoSuchEntry, 0,
                                                         entryId, storeFolder_));
    }
    Quarantine::RestoreRequest request;
    request.entry = chosen->id;
    return Quarantine::restore(store, request);
}

}  // namespace Session
