#include "CommandLine/CleanCommand.h"

#include "CommandLine/ExitStatus.h"
#include "CommandLine/HumanReport.h"
#include "CommandLine/JsonReport.h"
#include "CommandLine/TargetScanner.h"
#include "CommandLine/WriteAccessCheck.h"

namespace CommandLine {

std::string_view CleanCommand::help() const {
    return "Usage: dezizavure clean [--root DIR] [--home DIR | --all-users] [--json] [--dry-run]\n"
           "Scans a Mac, removes what was found, then scans again and reports what remains.\n"
           "  --dry-run    scan and show what a removal would do; change nothing\n"
           "Exit status: 0 nothing remains, 1 something remains or a removal failed, 2 error.\n";
}

void CleanCommand::addOptions(OptionParser& parser) { parser.addFlag("--dry-run", dryRun); }

int CleanCommand::runOn(const ResolvedTarget& target, const Console& console) {
    // A dry run changes nothing, so it needs no rights to change anything.
    if (!dryRun) {
        if (auto problem = WriteAccessCheck().problemWith(target)) return console.error(*problem);
    }
    TargetScanner scanner(target);
    CleanReport report;
    report.target = target;
    report.dryRun = dryRun;
    report.launchctlProgram = scanner.launchctlProgram();
    report.found = ThreatListing::measure(scanner.scan());
    if (dryRun) {
        report.plan = scanner.describeRemoval();
        report.remaining = report.found;
    } else {
        removeAndScanAgain(scanner, report);
    }
    writeReport(report, console);
    return report.isClean() ? kExitClean : kExitFound;
}

void CleanCommand::removeAndScanAgain(TargetScanner& scanner, CleanReport& report) const {
    report.removalFailures = scanner.remove();
    report.remaining = ThreatListing::measure(scanner.scan());
}

void CleanCommand::writeReport(const CleanReport& report, const Console& console) const {
    if (!json) {
        HumanReport::writeClean(console.out, report);
        return;
    }
    // Standard output carries the document alone; what people need to read goes beside it.
    if (!report.launchctlProgram) HumanReport::writeOfflineNotice(console.err, report.target.root);
    if (report.plan)
        HumanReport::writeRemovalPlan(console.err, *report.plan, report.launchctlProgram);
    console.out << JsonReport::cleanDocument(report);
}

}  // namespace CommandLine
