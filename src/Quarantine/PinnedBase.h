// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <variant>

#include "Platform/FileDescriptor.h"
#include "Platform/Problem.h"
#include "Quarantine/Manifest.h"

namespace Quarantine {

// The folders a clean's walks start from (its target's root and homes), pinned by identity when
// the clean runs and opened by that identity when it is undone: a restore never looks a base up
// by its path alone, so a base swapped for a link or another folder since leads nowhere.
class PinnedBase {
  public:
    // The folder path leads to now, as the clean's own walks resolve it: with no link left in
    // its path, and its device and inode. Not pinned (resolved empty) when it cannot be opened,
    // or changes while it is looked at.
    static Base pin(const std::string& path);

    // The pinned folder, reached from / one folder at a time without following any link, and
    // only when it is still the very folder pinned; else why not (nothing is written then).
    static std::variant<Platform::FileDescriptor, Platform::Problem> open(const Base& base);
};

}  // namespace Quarantine
