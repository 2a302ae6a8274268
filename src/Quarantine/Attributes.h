// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>
#include <vector>

#include "Platform/Problem.h"
#include "Quarantine/Manifest.h"

namespace Quarantine {

// The extended attributes an original keeps and gets back, byte for byte: the user's own
// (user.*), root's (trusted.*) and the POSIX ACLs. Security labels and file capabilities
// (security.*) are the system's to give and are never written back.
class Attributes {
  public:
    // Those of the open file or folder; none where the file system keeps none.
    static std::vector<Attribute> of(int fd);
    // Gives them to the open file or folder; each one that could not be set, with the reason.
    static std::vector<Platform::Problem> give(int fd, const std::vector<Attribute>& attributes);
    // Whether an attribute of that name is kept and given back.
    static bool isKept(std::string_view name);
};

}  // namespace Quarantine
