// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <vector>

#include "KuEngineTypes.h"

// Merging what the coordinators of several home folders on one volume return. Files of the whole
// system (a browser's Info.plist, /etc/launchd.conf) are found from every home, so each path is
// kept once, in the order it was first found.
namespace Session::ResultMerge {

ScanResult mergeScanResults(std::span<const ScanResult> results);
std::vector<std::string> mergePathLists(std::span<const std::vector<std::string>> lists);
std::vector<PathProblem> mergeLists(std::span<const std::vector<PathProblem>> lists);
std::vector<SuspectList> mergeSuspects(std::span<const std::vector<SuspectList>> lists);

}  // namespace Session::ResultMerge
