// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "Platform/Problem.h"
#include "Session/Target.h"

namespace Session {

using Platform::Problem;

// Whether a removal may change the target at all, asked before anything is changed so that a
// cleaning run never stops half way for lack of rights.
class WriteAccessCheck {
  public:
    explicit WriteAccessCheck(uid_t effectiveUser = ::geteuid()) : effectiveUser_(effectiveUser) {}

    // Why the target cannot be changed, or nothing when it can.
    std::optional<Problem> problemWith(const Target& target) const;

  private:
    static std::optional<Problem> problemWithFolder(const std::string& folder);

    uid_t effectiveUser_;
};

}  // namespace Session
