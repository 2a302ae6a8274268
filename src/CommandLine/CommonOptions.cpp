// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CommonOptions.h"

#include <algorithm>

#include "CommandLine/InstalledFiles.h"

namespace CommandLine {

void CommonOptions::addTo(OptionParser& parser) {
    parser.addFlag("--json", "",
                   "one JSON document on standard output, also for an error; the contract:\n" +
                       InstalledFiles::reportSchema(),
                   json);
    parser.addFlag("--quiet", "-q",
                   "print nothing but errors (and the document --json asks for); the exit\n"
                   "status says the rest",
                   quiet);
    parser.addFlag("--verbose", "-v", "show the log lines on standard error as well", verbose);
    parser.addValue("--log", "FILE",
                    "append every log line, with a UTC timestamp, to FILE (created 0600)", logFile);
    parser.addFlag("--help", "-h", "show this help", help);
    parser.addFlag("--version", "-V", "show the version", version);
}

std::optional<std::string> CommonOptions::conflict() const {
    if (quiet && verbose) return "--quiet and --verbose exclude each other";
    return std::nullopt;
}

bool CommonOptions::asksForJson(const std::vector<std::string>& arguments) {
    auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), optionsEnd, "--json") != optionsEnd;
}

}  // namespace CommandLine
