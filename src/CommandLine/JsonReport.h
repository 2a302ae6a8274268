// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "CommandLine/Reports.h"

// The machine-readable report: one JSON document whose members other tools parse, so they are
// fixed (see schema/dezizavure-report.schema.json). Besides the envelope of JsonEnvelope: target,
// verdict, threats, sizes, infected_files, unexamined, warnings; for a clean run removal_failures,
// failure_reasons, remaining and dry_run, and the plan of a dry run or the actions of a real one.
namespace CommandLine::JsonReport {

std::string scanDocument(const ScanReport& report);
std::string cleanDocument(const CleanReport& report);

}  // namespace CommandLine::JsonReport
