#include "CommandLine/ResultMerge.h"

#include <algorithm>

namespace CommandLine::ResultMerge {
namespace {

bool operator==(const PlistRepair& a, const PlistRepair& b) {
    return a.path == b.path && a.removedKey == b.removedKey;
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

RemovalPlan mergeRemovalPlans(std::span<const RemovalPlan> plans) {
    RemovalPlan merged;
    for (const auto& plan : plans) {
        merged.unsetsInjectedVariable =
            merged.unsetsInjectedVariable || plan.unsetsInjectedVariable;
        appendOnce(merged.unloadedServices, plan.unloadedServices);
        appendOnce(merged.repairedPlists, plan.repairedPlists);
        appendOnce(merged.deletedFiles, plan.deletedFiles);
        appendOnce(merged.refusedFiles, plan.refusedFiles);
        if (!merged.sweptCacheFolder) merged.sweptCacheFolder = plan.sweptCacheFolder;
    }
    return merged;
}

}  // namespace CommandLine::ResultMerge
