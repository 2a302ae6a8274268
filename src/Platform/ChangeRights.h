// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "Platform/ConfinedPath.h"
#include "Platform/FileError.h"

namespace Platform {

// Whether this process may change an entry in a folder it has opened: remove it, or rename a new
// file over it. Asked before a removal starts, so a clean without the rights to finish changes
// nothing at all.
class ChangeRights {
  public:
    // The folder must be writable and searchable by this process (its effective ids), on a volume
    // mounted read-write, and neither it nor the entry may be immutable or append-only. Nothing
    // when the change may go ahead; a missing entry needs no rights.
    static std::optional<FileError> problemChangingEntry(const ConfinedParent& parent);
};

}  // namespace Platform
