// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Sha256.h"

namespace Quarantine {

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    healthy_ = context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1;
}

bool Sha256::add(std::string_view bytes) {
    healthy_ = healthy_ && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1;
    return healthy_;
}

std::string Sha256::digest() {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!healthy_ || EVP_DigestFinal_ex(context_.get(), value, &length) != 1) return {};
    healthy_ = false;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kDigits[value[i] >> 4];
        text += kDigits[value[i] & 0xf];
    }
    return text;
}

std::string Sha256::of(std::string_view bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.digest();
}

}  // namespace Quarantine
