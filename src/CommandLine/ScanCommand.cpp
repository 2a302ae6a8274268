// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/ScanCommand.h"

#include "CommandLine/ExitStatus.h"
#include "CommandLine/HumanReport.h"
#include "CommandLine/JsonReport.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/ProgressLine.h"
#include "Session/TargetSession.h"

namespace CommandLine {

std::string_view ScanCommand::help() const {
    return "Usage: dezizavure scan [--root FOLDER] [--home FOLDER|--all-users] [OPTION...]\n"
           "Scans a Mac for the known trojans and reports what was found. Changes nothing.\n"
           "Exit status: 0 nothing found, 1 threats found, 2 error or places that could not\n"
           "be examined (the scan is incomplete).\n";
}

void ScanCommand::addCommandOptions(OptionParser& parser) {
    parser.addValue("--format", "FORMAT",
                    "human (the default) or lines: one line per finding, 'PATH: THREAT FOUND'",
                    format_);
}

int ScanCommand::runOn(const Session::Target& target, const RunFacts& facts,
                       const Console& console) {
    const bool lines = format_ == "lines";
    if (format_ && !lines && *format_ != "human") {
        return console.usageError("--format is human or lines, not " + *format_, name());
    }
    if (format_ && json())
        return console.usageError("--format and --json exclude each other", name());
    ProgressLine progress(console);
    ScanReport report;
    static_cast<Session::ScanOutcome&>(report) =
        Session::TargetSession(target).scan(progress.control());
    progress.clear();
    report.run = facts;
    report.target = target;
    if (json()) {
        console.out << JsonReport::scanDocument(report);
    } else if (!console.quiet && lines) {
        HumanReport::writeScanLines(console.out, report);
    } else if (!console.quiet) {
        HumanReport::writeScan(console.out, report);
    }
    return exitStatusFor(report.verdict());
}

}  // namespace CommandLine
