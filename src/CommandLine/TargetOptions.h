// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CommandLine/OptionParser.h"
#include "Session/TargetResolver.h"

namespace CommandLine {

// The options that choose the Mac to look at: --root FOLDER, --home FOLDER, --all-users.
class TargetOptions : public Session::TargetRequest {
  public:
    void addTo(OptionParser& parser);

    // A combination that no folder could make right; found before any folder is looked at.
    std::optional<std::string> conflict() const;
};

}  // namespace CommandLine
