// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine/StandardCommand.h"
#include "FeedBack/KuVersionCheck.h"

namespace CommandLine {

// `dezizavure check-update`: fetches the version the maker's web service publishes and compares
// it with this program's version, as the desktop app's update button does.
class CheckUpdateCommand : public StandardCommand {
  protected:
    std::string_view name() const override { return "check-update"; }
    std::string_view help() const override;
    void addOptions(OptionParser& parser) override;
    int execute(const RunContext& context) override;

  private:
    struct Outcome {
        KuVersionStatus status = KuVersionStatus::Failed;
        bool replied = false;  // a reply came, whether or not it held a version
        std::optional<std::string> published;
        std::optional<std::string> failure;  // why the check failed
    };

    static Outcome check(const std::string& serviceBase);
    static void writeHuman(std::ostream& out, const Outcome& outcome);
    static void writeJson(std::ostream& out, const Outcome& outcome,
                          JsonEnvelope::Clock::time_point started);

    std::optional<std::string> service;
};

}  // namespace CommandLine
