#include "CommandLine/Console.h"

#include "CommandLine/ExitStatus.h"
#include "CommandLine/TerminalText.h"

namespace CommandLine {

int Console::error(std::string_view message) const {
    // Messages quote paths and arguments, which may hold anything.
    err << "dezizavure: " << TerminalText::escaped(message) << '\n';
    return kExitError;
}

int Console::usageError(std::string_view message, std::string_view command) const {
    error(message);
    err << "Try 'dezizavure " << TerminalText::escaped(command) << (command.empty() ? "" : " ")
        << "--help'.\n";
    return kExitError;
}

}  // namespace CommandLine
