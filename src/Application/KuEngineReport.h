#pragma once

#include <QString>

#include <vector>

#include "KuDeziZavure.h"

// A place the engine could not deal with, and why.
struct KuProblemPlace {
    QString path;
    QString reason;
};

// What the window shows besides the findings. These two functions are where the engine's own
// account of its gaps comes in; until the engine reports them, no place is unexamined and a
// failed path carries no reason of its own.
namespace KuEngineReport {

// The places the latest scan could not examine.
std::vector<KuProblemPlace> unexaminedPlaces(const KuDeziZavure& coordinator);
// Each path the latest removal could not remove, with its reason.
std::vector<KuProblemPlace> removalFailures(const KuDeziZavure& coordinator,
                                            const RemovalResult& failed);

}  // namespace KuEngineReport
