// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "Platform/Problem.h"

namespace Quarantine {

// The bytes of a kept file, moved in pieces of at most a mebibyte whatever the file's size, and
// only where it holds data: a hole stays a hole in the copy (its zeros still count in the
// SHA-256), so a sparse original costs the store what it costs its own disk.
class KeptCopy {
  public:
    struct Copied {
        std::uint64_t size = 0;
        std::string sha256;
    };

    // Copies the open file from into the empty file to, from offset 0 to its end.
    static std::variant<Copied, Platform::Problem> copy(int from, int to);
    // Whether the open copy holds size bytes whose SHA-256 is sha256; when to is a file, the bytes
    // go into it as they are read (the caller throws it away unless the copy checks out).
    static std::optional<Platform::Problem> check(int copy, std::uint64_t size,
                                                  const std::string& sha256, int to = -1);
};

}  // namespace Quarantine
