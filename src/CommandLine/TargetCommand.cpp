// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetCommand.h"

#include <variant>

#include "Session/TargetResolver.h"
#include "Session/TargetWarnings.h"

namespace CommandLine {

void TargetCommand::addOptions(OptionParser& parser) {
    targetOptions_.addTo(parser);
    addCommandOptions(parser);
}

std::optional<std::string> TargetCommand::optionConflict() const {
    return targetOptions_.conflict();
}

int TargetCommand::execute(const RunContext& context) {
    auto target = Session::TargetResolver::resolve(targetOptions_);
    if (auto* error = std::get_if<Session::TargetError>(&target)) {
        return context.console.error(error->message);
    }
    const auto& resolved = std::get<Session::Target>(target);
    RunFacts facts{context.started, Session::TargetWarnings::about(resolved)};
    for (const auto& warning : facts.warnings) context.console.warning(warning);
    return runOn(resolved, facts, context.console);
}

}  // namespace CommandLine
