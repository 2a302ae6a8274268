// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <string_view>

namespace CommandLine {

// The two output streams of a run. Reports go to `out`; errors, notices and log lines to `err`,
// so that `out` can carry nothing but a JSON document when one is asked for.
struct Console {
    std::ostream& out;
    std::ostream& err;
    // A JSON run writes an error as a document on `out` too, so a caller that parses standard
    // output always gets one document.
    bool json = false;
    // Only errors reach `err`; the exit status says the rest.
    bool quiet = false;
    // Whether `err` reaches a person at a terminal, who may be shown how a long run is getting on.
    bool errIsTerminal = false;

    Console withModes(bool jsonErrors, bool quietRun) const {
        return Console{out, err, jsonErrors, quietRun, errIsTerminal};
    }

    // "dezizavure: MESSAGE" on the error stream; returns kExitError.
    int error(std::string_view message) const;
    // An error in how the tool was called, with a pointer to the help of the command.
    int usageError(std::string_view message, std::string_view command) const;
    // "dezizavure: warning: MESSAGE", unless the run is quiet.
    void warning(std::string_view message) const;
};

}  // namespace CommandLine
