#include "CommandLine/TargetOptions.h"

namespace CommandLine {

void TargetOptions::addTo(OptionParser& parser) {
    parser.addValue("--root", "DIR", root);
    parser.addValue("--home", "DIR", home);
    parser.addFlag("--all-users", allUsers);
}

std::optional<std::string> TargetOptions::conflict() const {
    if (allUsers && home) return "--home and --all-users exclude each other";
    return std::nullopt;
}

}  // namespace CommandLine
