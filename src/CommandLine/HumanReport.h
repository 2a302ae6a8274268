// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "CommandLine/Reports.h"

// The report for people: the target, one block per threat name with its paths and sizes, the
// infected-file count, for a clean run what the removal did (counted by kind, each path with its
// role) or would do and what remains, the verdict, and what to do next.
namespace CommandLine::HumanReport {

void writeScan(std::ostream& out, const ScanReport& report);
// One line per finding, for grep and awk: "PATH: THREAT FOUND" for each path of each threat, then
// "PATH: UNEXAMINED (REASON)" for each place that could not be examined; nothing when there is
// nothing to say. Paths are escaped as in the human report, so each stays one line.
void writeScanLines(std::ostream& out, const ScanReport& report);
void writeClean(std::ostream& out, const CleanReport& report);

// Pieces that a JSON run writes to standard error instead.
void writeOfflineNotice(std::ostream& out, const std::string& root);
void writeRemovalPlan(std::ostream& out, const RemovalPlan& plan,
                      const std::optional<std::string>& launchctlProgram);

}  // namespace CommandLine::HumanReport
