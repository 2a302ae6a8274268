// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "CommandLine/OptionParser.h"

namespace CommandLine {

// Where a clean keeps the originals of what it changes: --no-quarantine, --quarantine-dir FOLDER.
class CleanQuarantine {
  public:
    void addTo(OptionParser& parser);

    // The store's folder; nothing with --no-quarantine.
    std::optional<std::string> folder() const;

  private:
    bool disabled_ = false;
    std::optional<std::string> folder_;
};

// --quarantine-dir FOLDER, shared by clean and the quarantine commands.
void addQuarantineFolderOption(OptionParser& parser, std::optional<std::string>& folder);

// The store the option names, as an absolute path (a relative one is taken from the working
// folder, as --root and --log take theirs), or the tool's own store.
std::string quarantineFolder(const std::optional<std::string>& option);

}  // namespace CommandLine
