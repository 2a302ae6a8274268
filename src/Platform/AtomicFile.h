// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/FileError.h"

namespace Platform {

// Replaces a file's whole content so that the file always holds either the old or the new bytes.
// The folder is reached from confineTo the way a deletion reaches it (see ConfinedPath); the new
// content goes to a temporary file created there with O_EXCL, which takes the original's
// permission bits and owner, is flushed, and is renamed over the original; then the folder is
// flushed. On any failure the original is untouched and no temporary file stays behind.
class AtomicFile {
  public:
    static std::optional<FileError> replace(const std::string& path, std::string_view bytes,
                                            const std::string& confineTo = "/");
};

}  // namespace Platform
