// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CleanQuarantine.h"

#include <filesystem>
#include <system_error>

#include "Quarantine/Store.h"

namespace CommandLine {

void addQuarantineFolderOption(OptionParser& parser, std::optional<std::string>& folder) {
    parser.addValue(
        "--quarantine-dir", "FOLDER",
        std::string("the quarantine store (default ") + Quarantine::Store::kDefaultFolder + ")",
        folder);
}

std::string quarantineFolder(const std::optional<std::string>& option) {
    if (!option) return Quarantine::Store::kDefaultFolder;
    if (option->empty() || option->front() == '/') return *option;
    std::error_code ignored;
    // Made absolute by its text alone: no link is followed, the store checks the folder itself.
    std::filesystem::path absolute = std::filesystem::absolute(*option, ignored);
    return absolute.empty() ? *option : absolute.lexically_normal().string();
}

void CleanQuarantine::addTo(OptionParser& parser) {
    parser.addFlag("--no-quarantine", "", "delete and rewrite without keeping the originals",
                   disabled_);
    addQuarantineFolderOption(parser, folder_);
}

std::optional<std::string> CleanQuarantine::folder() const {
    if (disabled_) return std::nullopt;
    return quarantineFolder(folder_);
}

}  // namespace CommandLine
