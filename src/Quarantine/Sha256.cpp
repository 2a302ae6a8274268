// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Sha256.h"

namespace Quarantine {

Sha256::Sha256() { sha256_init(&context_); }

void Sha256::add(std::string_view bytes) {
    sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256::digest() {
    std::uint8_t value[SHA256_DIGEST_SIZE];
    sha256_digest(&context_, SHA256_DIGEST_SIZE, value);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * SHA256_DIGEST_SIZE);
    for (std::uint8_t byte : value) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

std::string Sha256::of(std::string_view bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.digest();
}

}  // namespace Quarantine
