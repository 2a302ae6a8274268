// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuEngineReport.h"

#include <QFile>

#include <map>
#include <set>

#include "Application/KuProblemWords.h"
#include "Application/KuStringTable.h"

QString KuPathAccount::said() const { return why.isEmpty() ? outcome : outcome + ": " + why; }

namespace KuEngineReport {
namespace {

QString displayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// What a step that went through did, in a word or two.
QString doneWord(const RemovalStep& step) {
    switch (step.action) {
        case RemovalStep::Action::kUnsetenv:
            return stringTableText("Unset for every service");
        case RemovalStep::Action::kUnload:
            return stringTableText("Stopped");
        case RemovalStep::Action::kRepair:
            return stringTableText("Repaired");
        case RemovalStep::Action::kDelete:
        case RemovalStep::Action::kSweep:
            // Only what the store keeps can be put back.
            return step.kept ? stringTableText("Moved to quarantine") : stringTableText("Removed");
    }
    return {};
}

// What stayed as it was when a step failed or was withheld.
QString undoneWord(RemovalStep::Action action) {
    switch (action) {
        case RemovalStep::Action::kUnsetenv:
            return stringTableText("Not unset");
        case RemovalStep::Action::kUnload:
            return stringTableText("Not stopped");
        case RemovalStep::Action::kRepair:
            return stringTableText("Not repaired");
        case RemovalStep::Action::kDelete:
        case RemovalStep::Action::kSweep:
            return stringTableText("Still there");
    }
    return {};
}

QString outcomeOf(const RemovalStep& step) {
    switch (step.outcome) {
        case RemovalStep::Outcome::kDone:
            return doneWord(step);
        case RemovalStep::Outcome::kAbsent:
            return stringTableText("Already gone");
        case RemovalStep::Outcome::kFailed:
            return undoneWord(step.action);
        case RemovalStep::Outcome::kPlanned:
            return step.reason ? undoneWord(step.action) : stringTableText("Not done");
    }
    return {};
}

// The threat the scans found each path for.
std::map<std::string, QString> threatsOf(const Session::CleanOutcome& outcome) {
    std::map<std::string, QString> threats;
    for (const auto* listing : {&outcome.found, &outcome.remaining}) {
        for (const auto& [threat, paths] : listing->threats) {
            for (const auto& path : paths) threats.emplace(path, QString::fromStdString(threat));
        }
    }
    return threats;
}

QString threatOf(const std::map<std::string, QString>& threats, const std::string& path) {
    auto threat = threats.find(path);
    return threat != threats.end() ? threat->second : QString();
}

std::vector<KuPathAccount> stayed(const Session::CleanOutcome& outcome,
                                  const std::map<std::string, QString>& threats) {
    std::map<std::string, Platform::Problem> reasons = outcome.failureReasons;
    for (const auto& step : outcome.steps) {
        if (step.reason) reasons.emplace(step.path, *step.reason);
    }
    std::vector<std::string> paths = outcome.removalFailures;
    std::set<std::string> listed(paths.begin(), paths.end());
    for (const auto& [threat, found] : outcome.remaining.threats) {
        for (const auto& path : found) {
            if (listed.insert(path).second) paths.push_back(path);
        }
    }
    std::vector<KuPathAccount> places;
    places.reserve(paths.size());
    for (const auto& path : paths) {
        auto reason = reasons.find(path);
        places.push_back({path, stringTableText("Still there"),
                          reason != reasons.end()
                              ? kuProblemText(reason->second)
                              : stringTableText("found again by the scan after the removal"),
                          true, threatOf(threats, path)});
    }
    return places;
}

// Unsetting a variable or stopping a service leaves every file as it was.
bool changesAFile(RemovalStep::Action action) {
    return action != RemovalStep::Action::kUnsetenv && action != RemovalStep::Action::kUnload;
}

bool isDone(const RemovalStep& step, RemovalStep::Action action) {
    return step.action == action && step.outcome == RemovalStep::Outcome::kDone;
}

}  // namespace

std::vector<KuProblemPlace> problemPlaces(const std::vector<PathProblem>& problems) {
    std::vector<KuProblemPlace> places;
    places.reserve(problems.size());
    for (const auto& problem : problems) {
        places.push_back({displayPath(problem.path), kuProblemText(problem.reason)});
    }
    return places;
}

std::vector<KuPathAccount> whatStayed(const Session::CleanOutcome& outcome) {
    return stayed(outcome, threatsOf(outcome));
}

std::vector<KuPathAccount> whatWasDone(const Session::CleanOutcome& outcome) {
    const auto threats = threatsOf(outcome);
    std::vector<KuPathAccount> accounts;
    std::set<std::string> listed;
    for (auto& place : stayed(outcome, threats)) {
        listed.insert(place.path);
        accounts.push_back(std::move(place));
    }
    for (const auto& step : outcome.steps) {
        // A step that went through is always told (a list that stayed may still have been
        // stopped); one that did not is told once per path, where what stayed says why.
        if (!listed.insert(step.path).second && !step.succeeded()) continue;
        accounts.push_back({step.path, outcomeOf(step),
                            step.succeeded() ? QString() : kuProblemText(step.reason),
                            changesAFile(step.action), threatOf(threats, step.path)});
    }
    return accounts;
}

std::vector<KuPathAccount> notExamined(const std::vector<PathProblem>& problems) {
    std::vector<KuPathAccount> accounts;
    accounts.reserve(problems.size());
    for (const auto& problem : problems) {
        accounts.push_back({problem.path,
                            stringTableText("Not examined"),
                            kuProblemText(problem.reason),
                            false,
                            {}});
    }
    return accounts;
}

QStringList nextSteps(const Session::CleanOutcome& outcome) {
    QStringList steps;
    const auto add = [&steps](const Platform::Problem& reason) {
        const QString step = kuNextStepText(reason);
        if (!step.isEmpty() && !steps.contains(step)) steps.append(step);
    };
    if (outcome.refusal) add(*outcome.refusal);
    for (const auto& step : outcome.steps) {
        if (step.outcome == RemovalStep::Outcome::kFailed && step.reason) add(*step.reason);
    }
    return steps;
}

KuCleanCounts counts(const Session::CleanOutcome& outcome) {
    KuCleanCounts counts;
    for (const auto& step : outcome.steps) {
        if (isDone(step, RemovalStep::Action::kDelete)) ++counts.removedFiles;
        if (isDone(step, RemovalStep::Action::kRepair)) ++counts.repairedLists;
    }
    return counts;
}

std::vector<KuPathAccount> whatWasRestored(const Quarantine::RestoreOutcome& outcome) {
    const auto threat = [&outcome](const std::string& path) {
        auto found = outcome.threats.find(path);
        return found != outcome.threats.end() ? QString::fromStdString(found->second) : QString();
    };
    std::vector<KuPathAccount> accounts;
    // An entry that could not be read, or marked, is its words alone.
    if (outcome.error) {
        accounts.push_back({"",
                            outcome.restored.empty() ? stringTableText("Not restored")
                                                     : stringTableText("Restored"),
                            kuProblemText(*outcome.error),
                            false,
                            {}});
    }
    if (outcome.error && outcome.restored.empty()) return accounts;
    for (const auto& path : outcome.restored) {
        // What was put back without all of it says so on its own row.
        QStringList notes;
        for (const auto& note : outcome.notes) {
            if (note.path == path) notes << kuProblemText(note.reason);
        }
        accounts.push_back(
            {path, stringTableText("Restored"), notes.join("; "), true, threat(path)});
    }
    for (const auto& refused : outcome.refused) {
        accounts.push_back({refused.path, stringTableText("Not restored"),
                            kuProblemText(refused.reason), true, threat(refused.path)});
    }
    return accounts;
}

QString restoredSummary(const Quarantine::RestoreOutcome& outcome) {
    const auto lists = static_cast<int>(outcome.restoredLists.size());
    const int files = static_cast<int>(outcome.restored.size()) - lists;
    if (lists == 0) return stringTableText("Restored %n files", files);
    if (files == 0) return stringTableText("Restored %n lists", lists);
    return stringTableText("Restored %1 and %2")
        .arg(stringTableText("%n files", files), stringTableText("%n lists", lists));
}

std::vector<KuAccountRow> asRows(const std::vector<KuPathAccount>& accounts) {
    std::vector<KuAccountRow> rows;
    rows.reserve(accounts.size());
    for (const auto& account : accounts) {
        rows.push_back({account.threat,
                        account.path.empty() ? QString() : displayPath(account.path),
                        account.outcome, account.why});
    }
    return rows;
}

}  // namespace KuEngineReport
