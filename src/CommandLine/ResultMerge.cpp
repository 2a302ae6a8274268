// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/ResultMerge.h"

#include <algorithm>

namespace CommandLine::ResultMerge {
namespace {

// Two homes plan the same step for a file of the whole system; their outcomes are alike.
bool operator==(const RemovalStep& a, const RemovalStep& b) {
    return a.action == b.action && a.path == b.path && a.key == b.key;
}

template <class Item>
void appendOnce(std::vector<Item>& merged, const std::vector<Item>& items) {
    for (const auto& item : items) {
        auto isItem = [&item](const Item& kept) { return kept == item; };
        if (std::none_of(merged.begin(), merged.end(), isItem)) merged.push_back(item);
    }
}

}  // namespace

ScanResult mergeScanResults(std::span<const ScanResult> results) {
    ScanResult merged;
    for (const auto& result : results) {
        for (const auto& [threatName, paths] : result) appendOnce(merged[threatName], paths);
    }
    return merged;
}

std::vector<std::string> mergePathLists(std::span<const std::vector<std::string>> lists) {
    std::vector<std::string> merged;
    for (const auto& list : lists) appendOnce(merged, list);
    return merged;
}

std::vector<PathProblem> mergeLists(std::span<const std::vector<PathProblem>> lists) {
    std::vector<PathProblem> merged;
    for (const auto& list : lists) appendOnce(merged, list);
    return merged;
}

RemovalPlan mergeRemovalPlans(std::span<const RemovalPlan> plans) {
    RemovalPlan merged;
    for (const auto& plan : plans) appendOnce(merged, plan);
    return merged;
}

}  // namespace CommandLine::ResultMerge
