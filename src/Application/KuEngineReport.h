// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <vector>

#include "Session/Outcome.h"

// A place the engine could not deal with, and why.
struct KuProblemPlace {
    QString path;
    QString reason;
};

// What the window shows besides the findings: the session's account of its gaps, as texts.
namespace KuEngineReport {

std::vector<KuProblemPlace> problemPlaces(const std::vector<PathProblem>& problems);
// Each file still there after a removal: those whose step failed or was withheld, with the reason
// the step gave, and those the scan after the removal found again.
std::vector<KuProblemPlace> whatStayed(const Session::CleanOutcome& outcome);

}  // namespace KuEngineReport
