// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "CommandLine/OptionParser.h"
#include "CommandLine/Reports.h"
#include "CommandLine/StandardCommand.h"
#include "CommandLine/TargetOptions.h"
#include "Session/Target.h"

namespace CommandLine {

// A command that looks at one target: it takes the target options besides the common ones, and
// runs only once the target's folders are known to exist and to be readable. What looks wrong
// about the target without being an error is warned about first.
class TargetCommand : public StandardCommand {
  protected:
    // Options of the command's own besides the target and the common ones.
    virtual void addCommandOptions(OptionParser& parser) { (void)parser; }
    virtual int runOn(const Session::Target& target, const RunFacts& facts,
                      const Console& console) = 0;

  private:
    void addOptions(OptionParser& parser) final;
    std::optional<std::string> optionConflict() const final;
    int execute(const RunContext& context) final;

    TargetOptions targetOptions_;
};

}  // namespace CommandLine
