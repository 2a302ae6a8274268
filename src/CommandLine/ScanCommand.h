// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "CommandLine/TargetCommand.h"

namespace CommandLine {

// `dezizavure scan`: scans the target and reports what was found; changes nothing.
class ScanCommand : public TargetCommand {
  protected:
    std::string_view name() const override { return "scan"; }
    std::string_view help() const override;
    void addCommandOptions(OptionParser& parser) override;
    int runOn(const Session::Target& target, const RunFacts& facts,
              const Console& console) override;

  private:
    std::optional<std::string> format_;
};

}  // namespace CommandLine
