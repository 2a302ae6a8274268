// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/TargetOptions.h"

namespace CommandLine {

struct TargetError {
    std::string message;
};

// Turns the target options into absolute folders that exist and can be read, before anything is
// scanned.
class TargetResolver {
  public:
    static std::variant<ResolvedTarget, TargetError> resolve(const TargetOptions& options);

  private:
    static std::variant<std::vector<std::string>, TargetError> homesOf(const TargetOptions& options,
                                                                       const std::string& root);
    // Every real folder under ROOT/Users but Shared, by name, then ROOT/var/root.
    static std::vector<std::string> allUserHomes(const std::string& root);
};

}  // namespace CommandLine
