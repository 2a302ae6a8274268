// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine/Console.h"

namespace CommandLine {

// One command of the tool ("scan", "clean", ...). A new command is one class deriving from this
// and one line in the table of SubcommandTable.cpp.
class Subcommand {
  public:
    virtual ~Subcommand() = default;

    // The arguments after the command's name; returns the exit status.
    virtual int run(const std::vector<std::string>& arguments, const Console& console) = 0;
};

struct SubcommandEntry {
    std::string_view name;
    std::string_view summary;  // one line for the tool's --help
    std::unique_ptr<Subcommand> (*create)();
};

template <class Command>
std::unique_ptr<Subcommand> createSubcommand() {
    return std::make_unique<Command>();
}

}  // namespace CommandLine
