// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "CommandLine/Console.h"

namespace CommandLine {

// The tool's top level: --help, --version, and handing the rest to the named command.
class CommandLineTool {
  public:
    explicit CommandLineTool(const Console& console) : console_(console) {}

    // The arguments after the program name; returns the exit status.
    int run(const std::vector<std::string>& arguments) const;

  private:
    void writeHelp() const;
    int helpOf(const std::string& command, const Console& session) const;

    const Console& console_;
};

}  // namespace CommandLine
