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

std::string_view verdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            return "clean";
        case Verdict::kInfected:
            return "infected";
        case Verdict::kIncomplete:
            return "incomplete";
    }
    return "incomplete";
}

Json problemList(const std::vector<PathProblem>& problems) {
    Json list = Json::array();
    for (const auto& problem : problems) {
        list.push_back({{"path", text(problem.path)}, {"reason", problem.reason}});
    }
    return list;
}

Json commonMembers(const ResolvedTarget& target, Verdict verdict, const ThreatListing& found,
                   const std::vector<PathProblem>& unexamined) {
    Json document = Json::object();
    document["target"] = {{"root", text(target.root)}, {"homes", pathList(target.homes)}};
    document["verdict"] = verdictText(verdict);
    document["threats"] = threatObject(found.threats);
    document["infected_files"] = found.infectedFileCount();
    document["unexamined"] = problemList(unexamined);
    return document;
}

std::string finish(const Json& document) {
    return SurrogateEscape::revealStrayBytes(document.dump(2)) + "\n";
}

}  // namespace

std::string scanDocument(const ScanReport& report) {
    return finish(commonMembers(report.target, report.verdict(), report.found, report.unexamined));
}

std::string cleanDocument(const CleanReport& report) {
    Json document = commonMembers(report.target, report.verdict(), report.found, report.unexamined);
    document["removal_failures"] = pathList(report.removalFailures);
    Json reasons = Json::object();
    for (const auto& path : report.removalFailures) {
        auto reason = report.failureReasons.find(path);
        reasons[text(path)] = reason == report.failureReasons.end() ? "" : reason->second;
    }
    document["failure_reasons"] = reasons;
    document["remaining"] = threatObject(report.remaining.threats);
    document["dry_run"] = report.dryRun;
    return finish(document);
}

}  // namespace CommandLine::JsonReport
