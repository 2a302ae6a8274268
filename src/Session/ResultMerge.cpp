// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/ResultMerge.h"

#include <map>
#include <unordered_set>

namespace Session::ResultMerge {
namespace {

std::string identity(const std::string& path) { return path; }
std::string identity(const PathProblem& problem) { return identityOf(problem); }
std::string identity(const SuspectList& suspect) { return suspect.path; }

// Appends each item not yet seen, in one pass: a home with tens of thousands of lists must not
// cost a comparison with every earlier one.
template <class Item>
void appendOnce(std::vector<Item>& merged, std::unordered_set<std::string>& seen,
                const std::vector<Item>& items) {
    for (const auto& item : items) {
        if (seen.insert(identity(item)).second) merged.push_back(item);
    }
}

// Every item of the lists once, in the order first met.
template <class Item>
std::vector<Item> mergedOnce(std::span<const std::vector<Item>> lists) {
    std::vector<Item> merged;
    std::unordered_set<std::string> seen;
    for (const auto& list : lists) appendOnce(merged, seen, list);
    return merged;
}

}  // namespace

ScanResult mergeScanResults(std::span<const ScanResult> results) {
    ScanResult merged;
    std::map<std::string, std::unordered_set<std::string>> seen;
    for (const auto& result : results) {
        for (const auto& [threatName, paths] : result) {
            appendOnce(merged[threatName], seen[threatName], paths);
        }
    }
    return merged;
}

std::vector<std::string> mergePathLists(std::span<const std::vector<std::string>> lists) {
    return mergedOnce(lists);
}

std::vector<PathProblem> mergeLists(std::span<const std::vector<PathProblem>> lists) {
    return mergedOnce(lists);
}

std::vector<SuspectList> mergeSuspects(std::span<const std::vector<SuspectList>> lists) {
    return mergedOnce(lists);
}

}  // namespace Session::ResultMerge
