// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "Platform/ConfinedPath.h"
#include "Platform/FileError.h"
#include "Platform/FileIdentity.h"

namespace Platform {

// Replaces a regular file's whole content so that the file always holds either the old or the new
// bytes. The folder is reached from confineTo the way a deletion reaches it (see ConfinedPath); the
// new content goes to a temporary file created there with O_EXCL, which takes the original's
// owner, group and permission bits, is flushed, and is exchanged with the original, which must
// still be the file first looked at; then the folder is flushed. An original that has gone gives
// code 4 and nothing is created. On any failure the original is untouched and no temporary file
// stays behind.
class AtomicFile {
  public:
    // With original set, the file replaced must be that very file (the one whose content was
    // read), else nothing changes and the refusal says it changed. With modified set, the new
    // file carries that modification time instead of the time of the write.
    static std::optional<FileError> replace(
        const std::string& path, std::string_view bytes, const std::string& confineTo = "/",
        const std::optional<FileIdentity>& original = std::nullopt,
        const std::optional<struct timespec>& modified = std::nullopt);
    // The same in a folder already reached (see ConfinedPath), for the entry parent names.
    static std::optional<FileError> replaceIn(
        const ConfinedParent& parent, std::string_view bytes,
        const std::optional<FileIdentity>& original = std::nullopt,
        const std::optional<struct timespec>& modified = std::nullopt);
};

}  // namespace Platform
