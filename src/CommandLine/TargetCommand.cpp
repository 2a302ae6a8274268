// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetCommand.h"

#include <variant>

#include "Platform/DiagnosticLog.h"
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
    // The engine's own lines name threats and files, not the run: this line says which volume
    // and homes the lines after it are about.
    std::string homes;
    for (const auto& home : resolved.homes) homes += (homes.empty() ? "" : ", ") + home;
    Platform::DiagnosticLog::write("[dezizavure] " + std::string(name()) + " of root " +
                                   resolved.root + " for " + homes);
    RunFacts facts{context.started, Session::TargetWarnings::about(resolved)};
    for (const auto& warning : facts.warnings) context.console.warning(warning);
    return runOn(resolved, facts, context.console);
}

}  // namespace CommandLine
