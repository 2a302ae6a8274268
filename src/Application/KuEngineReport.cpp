// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuEngineReport.h"

#include <QCoreApplication>
#include <QFile>

namespace KuEngineReport {
namespace {

QString displayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::vector<KuProblemPlace> unexaminedPlaces(const KuDeziZavure& coordinator) {
    std::vector<KuProblemPlace> places;
    for (const auto& problem : coordinator.unexamined()) {
        places.push_back({displayPath(problem.path), QString::fromStdString(problem.reason)});
    }
    return places;
}

std::vector<KuProblemPlace> removalFailures(const KuDeziZavure& coordinator,
                                            const RemovalResult& failed) {
    const auto reasons = coordinator.failureReasons();
    std::vector<KuProblemPlace> places;
    places.reserve(failed.size());
    for (const auto& path : failed) {
        auto reason = reasons.find(path);
        places.push_back({displayPath(path), reason != reasons.end()
                                                 ? QString::fromStdString(reason->second)
                                                 : QCoreApplication::translate(
                                                       "KuAppDelegate", "could not be removed")});
    }
    return places;
}

}  // namespace KuEngineReport
