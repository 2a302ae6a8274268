// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Session/Target.h"

namespace Session {

// The Mac a person asked for: a root folder (the running system when none), and one home or every
// user's; with neither on the running system, the home of the user who asked.
struct TargetRequest {
    std::optional<std::string> root;
    std::optional<std::string> home;
    bool allUsers = false;
};

struct TargetError {
    std::string message;
};

// Turns the target options into absolute folders that exist and can be read, before anything is
// scanned.
class TargetResolver {
  public:
    static std::variant<Target, TargetError> resolve(const TargetRequest& request);

  private:
    static std::variant<std::vector<std::string>, TargetError> homesOf(const TargetRequest& request,
                                                                       const std::string& root);
    // Every real folder under ROOT/Users but Shared, by name, then ROOT/var/root.
    static std::vector<std::string> allUserHomes(const std::string& root);
};

}  // namespace Session
