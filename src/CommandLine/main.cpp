// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include <exception>

#include <iostream>
#include <string>
#include <vector>

#include "CommandLine/CommandLineTool.h"
#include "CommandLine/ExitStatus.h"
#include "CommandLine/StandardOutput.h"

namespace {

int runTool(const CommandLine::Console& console, int argc, char** argv) {
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        return CommandLine::CommandLineTool(console).run(arguments);
    } catch (const std::exception& failure) {
        // Last line of defence (out of memory and the like): still a runtime error, never a crash.
        return console.error(failure.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine::Console console{std::cout, std::cerr, false, false,
                                       ::isatty(STDERR_FILENO) == 1};
    const int status = runTool(console, argc, argv);
    if (auto problem = CommandLine::closeStandardOutput()) {
        // Standard output is what failed, so the message goes to standard error alone.
        return console.withModes(false, false).error("write error: " + *problem);
    }
    return status;
}
