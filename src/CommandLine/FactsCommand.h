// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine/StandardCommand.h"

class KuSystemInfo;

namespace CommandLine {

// `dezizavure facts`: the machine facts the feedback carries (boot time, serial number, model,
// system version). A fact that cannot be read is shown as absent; the reason goes to the log.
class FactsCommand : public StandardCommand {
  protected:
    std::string_view name() const override { return "facts"; }
    std::string_view help() const override;
    void addOptions(OptionParser& parser) override;
    int execute(const RunContext& context) override;

  private:
    static void writeHuman(std::ostream& out, const KuSystemInfo& facts);
    static void writeJson(std::ostream& out, const KuSystemInfo& facts,
                          JsonEnvelope::Clock::time_point started);

    std::optional<std::string> factsRoot;
};

}  // namespace CommandLine
