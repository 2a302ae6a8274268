// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/ScanCommand.h"

#include "CommandLine/ExitStatus.h"
#include "CommandLine/HumanReport.h"
#include "CommandLine/JsonReport.h"
#include "CommandLine/ProgressLine.h"
#include "Session/TargetSession.h"

namespace CommandLine {

std::string_view ScanCommand::help() const {
    return "Usage: dezizavure scan [--root FOLDER] [--home FOLDER | --all-users] [--json]\n"
           "Scans a Mac for the known trojans and reports what was found. Changes nothing.\n"
           "Exit status: 0 nothing found, 1 threats found, 2 error or places that could not be\n"
           "examined (the scan is incomplete).\n";
}

int ScanCommand::runOn(const Session::Target& target, const RunFacts& facts,
                       const Console& console) {
    ProgressLine progress(console);
    ScanReport report;
    static_cast<Session::ScanOutcome&>(report) =
        Session::TargetSession(target).scan(progress.control());
    progress.clear();
    report.run = facts;
    report.target = target;
    if (json()) {
        console.out << JsonReport::scanDocument(report);
    } else if (!console.quiet) {
        HumanReport::writeScan(console.out, report);
    }
    return exitStatusFor(report.verdict());
}

}  // namespace CommandLine
