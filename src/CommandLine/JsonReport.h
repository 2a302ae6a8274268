#pragma once

#include <string>

#include "CommandLine/Reports.h"

// The machine-readable report: one JSON document whose members other tools parse, so they are
// fixed: target, verdict, threats, infected_files, and for a clean run removal_failures, remaining
// and dry_run.
namespace CommandLine::JsonReport {

std::string scanDocument(const ScanReport& report);
std::string cleanDocument(const CleanReport& report);

}  // namespace CommandLine::JsonReport
