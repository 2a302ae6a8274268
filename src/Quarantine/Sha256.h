// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

namespace Quarantine {

// SHA-256 of bytes fed in pieces, written as 64 lower-case hex digits. Nettle's: a small library
// whose start costs the command line next to nothing, with the same digest as any other.
class Sha256 {
  public:
    Sha256();

    // Hashing bytes in memory cannot fail.
    void add(std::string_view bytes);
    // The digest of what was added; the hash starts afresh after it.
    std::string digest();

    static std::string of(std::string_view bytes);

  private:
    sha256_ctx context_;
};

}  // namespace Quarantine
