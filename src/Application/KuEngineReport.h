// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "Application/windows/KuAccountRow.h"
#include "Application/windows/KuProblemPlace.h"
#include "Quarantine/Restore.h"
#include "Session/Outcome.h"

// What became of one path a removal or a restore dealt with.
struct KuPathAccount {
    std::string path;
    // What became of it, in a word or two: "Moved to quarantine", "Repaired", "Still there".
    QString outcome;
    // Why it stayed as it was, or what to know about it; empty when all went as asked.
    QString why;
    // What became of a file or folder on the target, not of a variable or a running service.
    bool isFile = true;
    // The threat the path belongs to, where the scan or the quarantine entry named one.
    QString threat;

    // The outcome with its reason, as one text.
    QString said() const;
};

// The totals of a removal: files deleted and lists repaired, counting only steps that succeeded.
struct KuCleanCounts {
    int removedFiles = 0;
    int repairedLists = 0;
};

// What the window shows besides the findings: the session's account of its gaps, as texts.
namespace KuEngineReport {

std::vector<KuProblemPlace> problemPlaces(const std::vector<PathProblem>& problems);
// Each file still there after a removal: those whose step failed or was withheld, with the reason
// the step gave, and those the scan after the removal found again.
std::vector<KuPathAccount> whatStayed(const Session::CleanOutcome& outcome);
// Every path of a removal: first what stayed, with why, then each other step with its outcome,
// each under the threat the scan found it for.
std::vector<KuPathAccount> whatWasDone(const Session::CleanOutcome& outcome);
// The places the scans could not examine, as accounts of no threat that say why.
std::vector<KuPathAccount> notExamined(const std::vector<PathProblem>& problems);
KuCleanCounts counts(const Session::CleanOutcome& outcome);
// What a person can do about what a removal kept or refused, each next step once, in the order
// the steps met them; the shared table's words (see KuProblemWords).
QStringList nextSteps(const Session::CleanOutcome& outcome);
// Every path of a restore: what was put back, then what was refused and why; the error alone when
// the entry could not be read.
std::vector<KuPathAccount> whatWasRestored(const Quarantine::RestoreOutcome& outcome);
// "Restored 11 files and 2 lists": a repaired list that was put back is no file.
QString restoredSummary(const Quarantine::RestoreOutcome& outcome);
// An account as the rows of the window's table.
std::vector<KuAccountRow> asRows(const std::vector<KuPathAccount>& accounts);

}  // namespace KuEngineReport
