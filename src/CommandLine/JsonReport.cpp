#include "CommandLine/JsonReport.h"

#include <nlohmann/json.hpp>

#include "CommandLine/SurrogateEscape.h"

namespace CommandLine::JsonReport {
namespace {

// Members keep the documented order, which is easier on people who read the document.
using Json = nlohmann::ordered_json;

std::string text(const std::string& bytes) { return SurrogateEscape::disguiseStrayBytes(bytes); }

Json pathList(const std::vector<std::string>& paths) {
    Json list = Json::array();
    for (const auto& path : paths) list.push_back(text(path));
    return list;
}

Json threatObject(const ScanResult& threats) {
    Json object = Json::object();
    for (const auto& [threatName, paths] : threats) object[text(threatName)] = pathList(paths);
    return object;
}

Json commonMembers(const ResolvedTarget& target, bool isClean, const ThreatListing& found) {
    Json document = Json::object();
    document["target"] = {{"root", text(target.root)}, {"homes", pathList(target.homes)}};
    document["verdict"] = isClean ? "clean" : "infected";
    document["threats"] = threatObject(found.threats);
    document["infected_files"] = found.infectedFileCount();
    return document;
}

std::string finish(const Json& document) {
    return SurrogateEscape::revealStrayBytes(document.dump(2)) + "\n";
}

}  // namespace

std::string scanDocument(const ScanReport& report) {
    return finish(commonMembers(report.target, report.isClean(), report.found));
}

std::string cleanDocument(const CleanReport& report) {
    Json document = commonMembers(report.target, report.isClean(), report.found);
    document["removal_failures"] = pathList(report.removalFailures);
    document["remaining"] = threatObject(report.remaining.threats);
    document["dry_run"] = report.dryRun;
    return finish(document);
}

}  // namespace CommandLine::JsonReport
