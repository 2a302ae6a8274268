// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "CommandLine/Subcommand.h"

namespace CommandLine {

// The commands that talk to the maker's web service. The dezizavure program links none of the
// network stack (libcurl, libxml2): there each of these hands its whole command line to the small
// program dezizavure-web (WebCommandsForwarded.cpp), which runs it (WebCommandsInProcess.cpp). So
// a scan, a clean, the quarantine and the facts load only what they use.
std::unique_ptr<Subcommand> createCheckUpdateCommand();

}  // namespace CommandLine
