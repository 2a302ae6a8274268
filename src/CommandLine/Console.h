#pragma once

#include <ostream>
#include <string_view>

namespace CommandLine {

// The two output streams of a run. Reports go to `out`; errors, notices and log lines to `err`,
// so that `out` can carry nothing but a JSON document when one is asked for.
struct Console {
    std::ostream& out;
    std::ostream& err;

    // "dezizavure: MESSAGE" on the error stream; returns kExitError.
    int error(std::string_view message) const;
    // An error in how the tool was called, with a pointer to the help of the command.
    int usageError(std::string_view message, std::string_view command) const;
};

}  // namespace CommandLine
