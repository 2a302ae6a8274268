#include "CommandLine/ReportCommand.h"

#include "CommandLine/ExitStatus.h"

namespace CommandLine {

int ReportCommand::run(const std::vector<std::string>& arguments, const Console& console) {
    OptionParser parser;
    bool wantsHelp = false;
    parser.addFlag("--json", json);
    parser.addFlag("--help", wantsHelp);
    addOptions(parser);
    if (auto problem = parser.parse(arguments)) return console.usageError(*problem, name());
    if (wantsHelp) {
        console.out << help();
        return kExitClean;
    }
    return report(console);
}

}  // namespace CommandLine
