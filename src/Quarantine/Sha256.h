// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>

namespace Quarantine {

// SHA-256 of bytes fed in pieces, written as 64 lower-case hex digits.
class Sha256 {
  public:
    Sha256();

    // False once the digest could not be set up or fed; digest() is then empty.
    bool add(std::string_view bytes);
    std::string digest();

    static std::string of(std::string_view bytes);

  private:
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context_;
    bool healthy_ = false;
};

}  // namespace Quarantine
