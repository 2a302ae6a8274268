// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CleanQuarantine.h"

#include "Quarantine/Store.h"

namespace CommandLine {

void addQuarantineFolderOption(OptionParser& parser, std::optional<std::string>& folder) {
    parser.addValue(
        "--quarantine-dir", "FOLDER",
        std::string("the quarantine store (default ") + Quarantine::Store::kDefaultFolder + ")",
        folder);
}

void CleanQuarantine::addTo(OptionParser& parser) {
    parser.addFlag("--no-quarantine", "", "delete and rewrite without keeping the originals",
                   disabled_);
    addQuarantineFolderOption(parser, folder_);
}

std::optional<std::string> CleanQuarantine::folder() const {
    if (disabled_) return std::nullopt;
    return folder_.value_or(Quarantine::Store::kDefaultFolder);
}

}  // namespace CommandLine
