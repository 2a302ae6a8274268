// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CommandLine/OptionParser.h"

namespace CommandLine {

// The options that choose the Mac to look at: --root FOLDER, --home FOLDER, --all-users.
class TargetOptions {
  public:
    void addTo(OptionParser& parser);

    // A combination that no folder could make right; found before any folder is looked at.
    std::optional<std::string> conflict() const;

    std::optional<std::string> root;
    std::optional<std::string> home;
    bool allUsers = false;
};

}  // namespace CommandLine
