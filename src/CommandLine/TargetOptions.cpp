// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TargetOptions.h"

namespace CommandLine {

void TargetOptions::addTo(OptionParser& parser) {
    parser.addValue("--root", "FOLDER", "a mounted Mac volume (default /, the running system)",
                    root);
    parser.addValue("--home", "FOLDER",
                    "the home folder to scan, as a path on this machine (default for root /:\n"
                    "the home of the user who asked; required for another root)",
                    home);
    parser.addFlag("--all-users", "",
                   "every home folder under ROOT/Users (but Shared) and ROOT/var/root", allUsers);
}

std::optional<std::string> TargetOptions::conflict() const {
    if (allUsers && home) return "--home and --all-users exclude each other";
    return std::nullopt;
}

}  // namespace CommandLine
