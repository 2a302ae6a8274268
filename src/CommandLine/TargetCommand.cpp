// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetCommand.h"

#include <variant>

#include "CommandLine/TargetResolver.h"
#include "CommandLine/TargetWarnings.h"

namespace CommandLine {

void TargetCommand::addOptions(OptionParser& parser) {
    targetOptions_.addTo(parser);
    addCommandOptions(parser);
}

std::optional<std::string> TargetCommand::optionConflict() const {
    return targetOptions_.conflict();
}

int TargetCommand::execute(const RunContext& context) {
    auto target = TargetResolver::resolve(targetOptions_);
    if (auto* error = std::get_if<TargetError>(&target)) {
        return context.console.error(error->message);
    }
    const auto& resolved = std::get<ResolvedTarget>(target);
    RunFacts facts{context.started, TargetWarnings::about(resolved)};
    for (const auto& warning : facts.warnings) context.console.warning(warning);
    return runOn(resolved, facts, context.console);
}

}  // namespace CommandLine
