// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CleanCommand.h"

#include <unordered_set>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/HumanReport.h"
#include "CommandLine/JsonReport.h"
#include "CommandLine/ResultMerge.h"
#include "CommandLine/TargetScanner.h"
#include "CommandLine/TerminalText.h"
#include "CommandLine/WriteAccessCheck.h"

namespace CommandLine {

std::string_view CleanCommand::help() const {
    return "Usage: dezizavure clean [--root FOLDER] [--home FOLDER | --all-users] [--json] "
           "[--dry-run] [--no-quarantine] [--quarantine-dir FOLDER]\n"
           "Scans a Mac, removes what was found, then scans again and reports what remains.\n"
           "The originals of what it deletes or rewrites are kept in the quarantine store first;\n"
           "`dezizavure quarantine restore ID` puts them back.\n"
           "Exit status: 0 nothing remains, 1 something remains or a removal failed, 2 error.\n";
}

void CleanCommand::addCommandOptions(OptionParser& parser) {
    parser.addFlag("--dry-run", "", "scan and show what a removal would do; change nothing",
                   dryRun);
    quarantine.addTo(parser);
}

int CleanCommand::runOn(const ResolvedTarget& target, const RunFacts& facts,
                        const Console& console) {
    // A dry run changes nothing, so it needs no rights to change anything.
    if (!dryRun) {
        if (auto problem = WriteAccessCheck().problemWith(target)) return console.error(*problem);
    }
    TargetScanner scanner(target);
    CleanReport report;
    report.run = facts;
    report.target = target;
    report.dryRun = dryRun;
    report.launchctlProgram = scanner.launchctlProgram();
    report.found = ThreatListing::measure(scanner.scan());
    report.unexamined = scanner.unexamined();
    report.suspects = scanner.suspects();
    if (!dryRun) {
        // Every step must be possible before the first one is taken: a half-done clean can delete
        // the only pointer to a program that then stays on disk unnoticed.
        if (auto problems = scanner.rightsProblems(); !problems.empty()) {
            return console.error(rightsRefusal(problems));
        }
        if (auto problem = quarantine.begin(target, report.found)) return console.error(*problem);
    }
    if (dryRun) {
        report.plan = effectiveSteps(scanner.describeRemoval(), report.launchctlProgram);
        report.remaining = report.found;
    } else {
        removeAndScanAgain(scanner, report);
    }
    writeReport(report, console);
    return exitStatusFor(report.verdict());
}

void CleanCommand::removeAndScanAgain(TargetScanner& scanner, CleanReport& report) const {
    report.removalFailures = scanner.remove(quarantine.keeper());
    report.quarantineEntry = quarantine.entryId();
    report.steps = effectiveSteps(scanner.lastRemovalSteps(), report.launchctlProgram);
    report.failureReasons = scanner.failureReasons();
    ScanResult remaining = scanner.scan();
    // A file that could not be removed stays, even where the next scan cannot see it any more
    // (its list went): it is still part of what remains.
    const std::unordered_set<std::string> failed(report.removalFailures.begin(),
                                                 report.removalFailures.end());
    for (const auto& [threatName, paths] : report.found.threats) {
        auto& kept = remaining[threatName];
        std::unordered_set<std::string> keptAlready(kept.begin(), kept.end());
        for (const auto& path : paths) {
            if (failed.contains(path) && keptAlready.insert(path).second) kept.push_back(path);
        }
        if (kept.empty()) remaining.erase(threatName);
    }
    report.remaining = ThreatListing::measure(std::move(remaining));
    report.unexamined = ResultMerge::mergeLists(
        std::vector<std::vector<PathProblem>>{report.unexamined, scanner.unexamined()});
}

RemovalPlan CleanCommand::effectiveSteps(RemovalPlan steps,
                                         const std::optional<std::string>& launchctlProgram) {
    if (launchctlProgram) return steps;
    std::erase_if(steps, [](const RemovalStep& step) {
        return step.action == RemovalStep::Action::kUnsetenv ||
               step.action == RemovalStep::Action::kUnload;
    });
    return steps;
}

std::string CleanCommand::rightsRefusal(const std::vector<PathProblem>& problems) {
    std::string message = "no rights to carry out the whole removal; nothing was changed:";
    for (const auto& problem : problems) {
        message += "\n  " + TerminalText::escaped(problem.path) + ": " + problem.reason;
    }
    return message;
}

void CleanCommand::writeReport(const CleanReport& report, const Console& console) const {
    if (!json()) {
        if (!console.quiet) HumanReport::writeClean(console.out, report);
        return;
    }
    console.out << JsonReport::cleanDocument(report);
    if (console.quiet) return;
    // Standard output carries the document alone; what people need to read goes beside it.
    if (!report.launchctlProgram) HumanReport::writeOfflineNotice(console.err, report.target.root);
    if (report.plan)
        HumanReport::writeRemovalPlan(console.err, *report.plan, report.launchctlProgram);
}

}  // namespace CommandLine
