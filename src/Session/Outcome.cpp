// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/Outcome.h"

namespace Session {

std::string_view verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            return "clean";
        case Verdict::kInfected:
            return "infected";
        case Verdict::kIncomplete:
            return "incomplete";
    }
    return "incomplete";
}

namespace {

// Known threats decide first; without them, a place not looked at leaves the answer open.
Verdict verdictOf(bool threatsLeft, bool placesUnexamined) {
    if (threatsLeft) return Verdict::kInfected;
    return placesUnexamined ? Verdict::kIncomplete : Verdict::kClean;
}

}  // namespace

Verdict ScanOutcome::verdict() const {
    if (cancelled) return Verdict::kIncomplete;
    return verdictOf(!found.isEmpty(), !unexamined.empty());
}

Verdict CleanOutcome::verdict() const {
    if (cancelled) return Verdict::kIncomplete;
    return verdictOf(!remaining.isEmpty() || !removalFailures.empty(), !unexamined.empty());
}

}  // namespace Session
