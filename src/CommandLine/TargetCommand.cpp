#include "CommandLine/TargetCommand.h"

#include <variant>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/TargetResolver.h"

namespace CommandLine {

int TargetCommand::run(const std::vector<std::string>& arguments, const Console& console) {
    OptionParser parser;
    TargetOptions targetOptions;
    targetOptions.addTo(parser);
    parser.addFlag("--json", json);
    bool wantsHelp = false;
    parser.addFlag("--help", wantsHelp);
    addOptions(parser);

    if (auto problem = parser.parse(arguments)) return console.usageError(*problem, name());
    if (wantsHelp) {
        writeHelp(console.out);
        return kExitClean;
    }
    if (auto problem = targetOptions.conflict()) return console.usageError(*problem, name());

    auto target = TargetResolver::resolve(targetOptions);
    if (auto* error = std::get_if<TargetError>(&target)) return console.error(error->message);
    return runOn(std::get<ResolvedTarget>(target), console);
}

void TargetCommand::writeHelp(std::ostream& out) const {
    out << help() << "\nTarget:\n"
        << TargetOptions::kHelp
        << "\nOutput:\n"
           "  --json       one JSON document on standard output; log lines go to standard error\n"
           "  --help       show this help\n";
}

}  // namespace CommandLine
