#include "CommandLine/Console.h"

#include "CommandLine/ExitStatus.h"

namespace CommandLine {

int Console::error(std::string_view message) const {
    err << "dezizavure: " << message << '\n';
    return kExitError;
}

int Console::usageError(std::string_view message, std::string_view command) const {
    error(message);
    err << "Try 'dezizavure " << command << (command.empty() ? "" : " ") << "--help'.\n";
    return kExitError;
}

}  // namespace CommandLine
