// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <vector>

#include "KuDeziZavure.h"

// A place the engine could not deal with, and why.
struct KuProblemPlace {
    QString path;
    QString reason;
};

// What the window shows besides the findings: the engine's own account of its gaps, as texts.
namespace KuEngineReport {

// The places the latest scan could not examine.
std::vector<KuProblemPlace> unexaminedPlaces(const KuDeziZavure& coordinator);
// Each path the latest removal could not remove, with the engine's reason for it.
std::vector<KuProblemPlace> removalFailures(const KuDeziZavure& coordinator,
                                            const RemovalResult& failed);

}  // namespace KuEngineReport
