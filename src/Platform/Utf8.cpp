// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/Utf8.h"

namespace Platform {

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

std::optional<Utf8Char> decodeUtf8Char(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return Utf8Char{lead, 1};
    std::size_t length = utf8SequenceLength(lead);
    if (length == 1 || bytes.size() < length) return std::nullopt;
    char32_t codePoint = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallestOfLength[length] || codePoint > 0x10FFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
    return Utf8Char{codePoint, length};
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        auto decoded = decodeUtf8Char(bytes);
        if (!decoded) return false;
        bytes.remove_prefix(decoded->length);
    }
    return true;
}

}  // namespace Platform
