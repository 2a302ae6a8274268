#include "CommandLine/CommandLineTool.h"

#include <iomanip>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/SubcommandTable.h"
#include "ShortVersion.h"

namespace CommandLine {

int CommandLineTool::run(const std::vector<std::string>& arguments) const {
    if (arguments.empty()) return console_.usageError("no command given", "");
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h" || first == "help") {
        writeHelp();
        return kExitClean;
    }
    if (first == "--version") {
        console_.out << Platform::kShortVersion << '\n';
        return kExitClean;
    }
    const SubcommandEntry* entry = findSubcommand(first);
    if (!entry) {
        bool isOption = first.starts_with('-');
        return console_.usageError((isOption ? "unknown option " : "unknown command ") + first, "");
    }
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    return entry->create()->run(rest, console_);
}

void CommandLineTool::writeHelp() const {
    std::ostream& out = console_.out;
    out << "Usage: dezizavure COMMAND [options]\n"
           "Finds and removes the Flashback, Olyx, Sabpab and MacKontrol trojans of a Mac.\n\n"
           "Commands:\n";
    for (const auto& entry : subcommandTable()) {
        out << "  " << std::left << std::setw(10) << entry.name << entry.summary << '\n';
    }
    out << "\nOptions:\n"
           "  --help     show this help ('dezizavure COMMAND --help' for a command's options)\n"
           "  --version  show the version\n\n"
           "Exit status: 0 nothing found or nothing remains, 1 threats found or something "
           "remains,\n"
           "2 usage or runtime error.\n";
}

}  // namespace CommandLine
