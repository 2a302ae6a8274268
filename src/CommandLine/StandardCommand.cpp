// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/StandardCommand.h"

#include <variant>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/LogRouting.h"
#include "CommandLine/ToolIdentity.h"

namespace CommandLine {

int StandardCommand::run(const std::vector<std::string>& arguments, const Console& console) {
    const auto started = JsonEnvelope::Clock::now();
    OptionParser parser;
    addOptions(parser);
    common_.addTo(parser);
    if (auto problem = parser.parse(arguments)) {
        return console.withModes(CommonOptions::asksForJson(arguments), false)
            .usageError(*problem, name());
    }
    const Console session = console.withModes(common_.json, common_.quiet);
    if (common_.help) {
        writeHelp(session.out, parser);
        return kExitClean;
    }
    if (common_.version) {
        session.out << versionText();
        return kExitClean;
    }
    if (auto problem = conflict()) return session.usageError(*problem, name());

    Platform::FileDescriptor logFile;
    if (common_.logFile) {
        auto opened = LogRouting::openLogFile(*common_.logFile);
        if (auto* problem = std::get_if<std::string>(&opened)) return session.error(*problem);
        logFile = std::move(std::get<Platform::FileDescriptor>(opened));
    }
    LogRouting routing(session.err, common_.verbose, std::move(logFile));
    return execute(RunContext{session, started});
}

std::optional<std::string> StandardCommand::conflict() const {
    if (auto problem = common_.conflict()) return problem;
    return optionConflict();
}

void StandardCommand::writeHelp(std::ostream& out, const OptionParser& parser) const {
    out << help() << "\nOptions:\n";
    parser.writeHelp(out);
}

}  // namespace CommandLine
