// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuEngineReport.h"

#include <QCoreApplication>
#include <QFile>

#include <map>
#include <set>

namespace KuEngineReport {
namespace {

QString displayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::vector<KuProblemPlace> problemPlaces(const std::vector<PathProblem>& problems) {
    std::vector<KuProblemPlace> places;
    places.reserve(problems.size());
    for (const auto& problem : problems) {
        places.push_back({displayPath(problem.path), QString::fromStdString(problem.reason)});
    }
    return places;
}

std::vector<KuProblemPlace> whatStayed(const Session::CleanOutcome& outcome) {
    std::map<std::string, std::string> reasons = outcome.failureReasons;
    for (const auto& step : outcome.steps) {
        if (!step.reason.empty()) reasons.emplace(step.path, step.reason);
    }
    std::vector<std::string> paths = outcome.removalFailures;
    std::set<std::string> listed(paths.begin(), paths.end());
    for (const auto& [threat, found] : outcome.remaining.threats) {
        for (const auto& path : found) {
            if (listed.insert(path).second) paths.push_back(path);
        }
    }
    std::vector<KuProblemPlace> places;
    places.reserve(paths.size());
    for (const auto& path : paths) {
        auto reason = reasons.find(path);
        places.push_back({displayPath(path),
                          reason != reasons.end()
                              ? QString::fromStdString(reason->second)
                              : QCoreApplication::translate(
                                    "KuAppDelegate", "found again by the scan after the removal")});
    }
    return places;
}

}  // namespace KuEngineReport
