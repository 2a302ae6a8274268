// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CommandLineTool.h"

#include "CommandLine/CommonOptions.h"
#include "CommandLine/ExitStatus.h"
#include "CommandLine/HelpLayout.h"
#include "CommandLine/SubcommandTable.h"
#include "CommandLine/ToolIdentity.h"

namespace CommandLine {

int CommandLineTool::run(const std::vector<std::string>& arguments) const {
    const Console session = console_.withModes(CommonOptions::asksForJson(arguments), false);
    if (arguments.empty()) return session.usageError("no command given", "");
    const std::string& first = arguments.front();
    if (first == "help" && arguments.size() > 1) return helpOf(arguments[1], session);
    if (first == "--help" || first == "-h" || first == "help") {
        writeHelp();
        return kExitClean;
    }
    if (first == "--version" || first == "-V") {
        console_.out << versionText();
        return kExitClean;
    }
    const SubcommandEntry* entry = findSubcommand(first);
    if (!entry) {
        bool isOption = first.starts_with('-');
        return session.usageError((isOption ? "unknown option " : "unknown command ") + first, "");
    }
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    return entry->create()->run(rest, console_);
}

// `dezizavure help COMMAND` is `dezizavure COMMAND --help`.
int CommandLineTool::helpOf(const std::string& command, const Console& session) const {
    const SubcommandEntry* entry = findSubcommand(command);
    if (!entry) return session.usageError("unknown command " + command, "");
    return entry->create()->run({"--help"}, console_);
}

void CommandLineTool::writeHelp() const {
    std::ostream& out = console_.out;
    out << "Usage: dezizavure COMMAND [options]\n"
           "Finds and removes the Flashback, Olyx, Sabpab and MacKontrol trojans of a Mac.\n\n"
           "Commands:\n";
    std::vector<HelpRow> commands;
    for (const auto& entry : subcommandTable()) {
        commands.push_back({std::string(entry.name), std::string(entry.summary)});
    }
    writeHelpRows(out, commands);
    out << "\nOptions:\n";
    const HelpRow options[] = {
        {"-h, --help", "show this help; 'dezizavure help COMMAND' shows a command's options"},
        {"-V, --version", "show the version"},
    };
    writeHelpRows(out, options);
    out << "\nExit status: 0 nothing found or nothing remains, 1 threats found or something\n"
           "remains, 2 usage or runtime error.\n";
}

}  // namespace CommandLine
