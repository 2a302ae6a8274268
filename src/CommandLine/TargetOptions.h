#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CommandLine/OptionParser.h"

namespace CommandLine {

// The options that choose the Mac to look at: --root DIR, --home DIR, --all-users.
class TargetOptions {
  public:
    static constexpr std::string_view kHelp =
        "  --root DIR   a mounted Mac volume (default /, the running system)\n"
        "  --home DIR   the home folder to scan, as a path on this machine (default for root /:\n"
        "               the home of the user who asked; required for another root)\n"
        "  --all-users  every home folder under ROOT/Users (but Shared) and ROOT/var/root\n";

    void addTo(OptionParser& parser);

    // A combination that no folder could make right; found before any folder is looked at.
    std::optional<std::string> conflict() const;

    std::optional<std::string> root;
    std::optional<std::string> home;
    bool allUsers = false;
};

}  // namespace CommandLine
