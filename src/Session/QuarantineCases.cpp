// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/QuarantineCases.h"

#include <algorithm>
#include <variant>

#include "Quarantine/Store.h"

namespace Session {
namespace {

Quarantine::RestoreOutcome refusedRestore(const std::string& entryId, std::string reason) {
    Quarantine::RestoreOutcome outcome;
    outcome.entryId = entryId;
    outcome.error = std::move(reason);
    return outcome;
}

}  // namespace

bool QuarantineCases::madeFor(const Quarantine::Entry& entry, const Target& target) {
    if (entry.targetRoot != target.root) return false;
    return std::all_of(entry.homes.begin(), entry.homes.end(), [&target](const std::string& home) {
        return std::find(target.homes.begin(), target.homes.end(), home) != target.homes.end();
    });
}

QuarantineListing QuarantineCases::entries() const {
    QuarantineListing listing;
    auto opened = Quarantine::Store::open(storeFolder_, /*create=*/false);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        listing.storeProblem = *problem;
        return listing;
    }
    const auto& store = std::get<Quarantine::Store>(opened);
    for (const auto& id : store.entryIds()) {
        auto loaded = store.load(id);
        if (auto* reason = std::get_if<std::string>(&loaded)) {
            listing.unreadable.push_back({id, *reason});
            continue;
        }
        auto& entry = std::get<Quarantine::Entry>(loaded);
        if (madeFor(entry, target_)) listing.entries.push_back(std::move(entry));
    }
    return listing;
}

Quarantine::RestoreOutcome QuarantineCases::restore(const std::string& entryId) const {
    QuarantineListing listing = entries();
    if (listing.storeProblem) return refusedRestore(entryId, *listing.storeProblem);
    const bool latest = entryId == "latest";
    auto chosen =
        std::find_if(listing.entries.begin(), listing.entries.end(),
                     [&](const Quarantine::Entry& entry) { return latest || entry.id == entryId; });
    if (chosen == listing.entries.end()) {
        return refusedRestore(entryId, "no entry of this target has the ID " + entryId);
    }
    auto opened = Quarantine::Store::open(storeFolder_, /*create=*/false);
    if (auto* problem = std::get_if<std::string>(&opened)) return refusedRestore(entryId, *problem);
    Quarantine::RestoreRequest request;
    request.entry = chosen->id;
    return Quarantine::restore(std::get<Quarantine::Store>(opened), request);
}

}  // namespace Session
