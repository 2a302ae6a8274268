#include "CommandLine/HumanReport.h"

#include "Application/KuBrenloUtil.h"
#include "CommandLine/TerminalText.h"

namespace CommandLine::HumanReport {
namespace {

// Paths come from the scanned disk, whose owner chose them.
std::string shown(std::string_view text) { return TerminalText::escaped(text); }

std::string sizeText(const std::optional<std::uint64_t>& size) {
    return size ? convertSizeByB(*size) : "absent";
}

void writeTarget(std::ostream& out, const ResolvedTarget& target) {
    out << "Target: root " << shown(target.root) << '\n';
    for (const auto& home : target.homes) out << "  home " << shown(home) << '\n';
    out << '\n';
}

void writeThreatBlocks(std::ostream& out, const ThreatListing& listing, std::string_view indent) {
    for (const auto& [threatName, paths] : listing.threats) {
        out << indent << threatName << '\n';
        for (const auto& path : paths) {
            auto size = listing.sizes.find(path);
            out << indent << "  " << shown(path) << "  ("
                << sizeText(size == listing.sizes.end() ? std::nullopt : size->second) << ")\n";
        }
    }
}

// "Heading: nothing", or the heading and one indented block per threat.
void writeThreatSection(std::ostream& out, std::string_view heading, const ThreatListing& listing) {
    if (listing.isEmpty()) {
        out << heading << ": nothing\n";
        return;
    }
    out << heading << ":\n";
    writeThreatBlocks(out, listing, "  ");
}

void writeVerdict(std::ostream& out, Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            out << "Verdict: clean\n";
            return;
        case Verdict::kInfected:
            out << "Verdict: infected\n";
            return;
        case Verdict::kIncomplete:
            out << "Verdict: incomplete (nothing found, but not every place could be examined)\n";
            return;
    }
}

void writeUnexamined(std::ostream& out, const std::vector<PathProblem>& unexamined) {
    if (unexamined.empty()) return;
    out << "Warning: these places could not be examined; run as root to look everywhere:\n";
    for (const auto& place : unexamined) {
        out << "  " << shown(place.path) << ": " << shown(place.reason) << '\n';
    }
}

void writeRemovalFailures(std::ostream& out, const RemovalResult& failures,
                          const std::map<std::string, std::string>& reasons) {
    if (failures.empty()) {
        out << "Removal failures: none\n";
        return;
    }
    out << "Removal failures:\n";
    for (const auto& path : failures) {
        auto reason = reasons.find(path);
        out << "  " << shown(path);
        if (reason != reasons.end() && !reason->second.empty()) {
            out << ": " << shown(reason->second);
        }
        out << '\n';
    }
}

}  // namespace

void writeScan(std::ostream& out, const ScanReport& report) {
    writeTarget(out, report.target);
    if (report.found.isEmpty()) out << "No threats found.\n";
    writeThreatBlocks(out, report.found, "");
    out << "Infected files: " << report.found.infectedFileCount() << '\n';
    writeUnexamined(out, report.unexamined);
    writeVerdict(out, report.verdict());
}

void writeClean(std::ostream& out, const CleanReport& report) {
    writeTarget(out, report.target);
    if (!report.launchctlProgram) {
        writeOfflineNotice(out, report.target.root);
        out << '\n';
    }
    writeThreatSection(out, "Found", report.found);
    out << "Infected files: " << report.found.infectedFileCount() << "\n\n";
    if (report.plan) {
        // Nothing was removed, so what remains is what was found, shown just above.
        writeRemovalPlan(out, *report.plan, report.launchctlProgram);
    } else {
        writeRemovalFailures(out, report.removalFailures, report.failureReasons);
        writeThreatSection(out, "Remaining", report.remaining);
    }
    writeUnexamined(out, report.unexamined);
    writeVerdict(out, report.verdict());
}

void writeOfflineNotice(std::ostream& out, const std::string& root) {
    out << "launchctl steps are skipped: " << shown(root)
        << " is an offline volume without a service manager.\n";
}

void writeRemovalPlan(std::ostream& out, const RemovalPlan& plan,
                      const std::optional<std::string>& launchctlProgram) {
    out << "Dry run: nothing was changed. A removal would:\n";
    for (const auto& step : plan) {
        if (step.withheld()) {
            out << "  keep " << shown(step.path) << ": " << shown(step.reason) << '\n';
            continue;
        }
        switch (step.action) {
            case RemovalStep::Action::kUnsetenv:
            case RemovalStep::Action::kUnload:
                if (launchctlProgram) {
                    out << "  run " << shown(*launchctlProgram) << ' ' << actionName(step.action)
                        << ' ' << shown(step.path) << '\n';
                }
                break;
            case RemovalStep::Action::kRepair:
                out << "  repair " << shown(step.path) << ": remove " << shown(step.key) << '\n';
                break;
            case RemovalStep::Action::kDelete:
                out << "  delete " << shown(step.path) << '\n';
                break;
            case RemovalStep::Action::kSweep:
                out << "  delete the Launch Services caches below " << shown(step.path) << '\n';
                break;
        }
    }
}

}  // namespace CommandLine::HumanReport
