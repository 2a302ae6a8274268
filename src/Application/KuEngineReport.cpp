#include "KuEngineReport.h"

#include <QCoreApplication>
#include <QFile>

namespace KuEngineReport {

std::vector<KuProblemPlace> unexaminedPlaces(const KuDeziZavure&) { return {}; }

std::vector<KuProblemPlace> removalFailures(const KuDeziZavure&, const RemovalResult& failed) {
    std::vector<KuProblemPlace> places;
    places.reserve(failed.size());
    for (const auto& path : failed) {
        places.push_back({QFile::decodeName(QByteArray::fromStdString(path)),
                          QCoreApplication::translate("KuAppDelegate", "could not be removed")});
    }
    return places;
}

}  // namespace KuEngineReport
