// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine/CommonOptions.h"
#include "CommandLine/JsonEnvelope.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/Subcommand.h"

namespace CommandLine {

// What a command runs with once its options are in.
struct RunContext {
    const Console& console;
    JsonEnvelope::Clock::time_point started;
};

// A command with the options every command takes (CommonOptions): it parses them with its own,
// answers --help and --version, routes the log, and then runs.
class StandardCommand : public Subcommand {
  public:
    int run(const std::vector<std::string>& arguments, const Console& console) final;

  protected:
    virtual std::string_view name() const = 0;
    // The usage line, what the command does and its exit statuses; the options follow.
    virtual std::string_view help() const = 0;
    virtual void addOptions(OptionParser& parser) = 0;
    // A combination of the command's own options that cannot be honoured.
    virtual std::optional<std::string> optionConflict() const { return std::nullopt; }
    // Runs once the options are in; returns the exit status.
    virtual int execute(const RunContext& context) = 0;

    bool json() const { return common_.json; }

  private:
    void writeHelp(std::ostream& out, const OptionParser& parser) const;
    std::optional<std::string> conflict() const;

    CommonOptions common_;
};

}  // namespace CommandLine
