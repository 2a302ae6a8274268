// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandLine/OptionParser.h"

namespace CommandLine {

// The options every command takes: the form of the report, how much is said beside it, where the
// log goes, and the help and version of the tool.
class CommonOptions {
  public:
    void addTo(OptionParser& parser);

    // A combination that cannot be honoured; found before anything runs.
    std::optional<std::string> conflict() const;

    // Whether the arguments ask for JSON, read before they are parsed: an error in the call
    // itself must still reach a JSON reader as a document.
    static bool asksForJson(const std::vector<std::string>& arguments);

    bool json = false;
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool verbose = false;
    std::optional<std::string> logFile;
};

}  // namespace CommandLine
