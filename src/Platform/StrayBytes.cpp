// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/StrayBytes.h"

#include <cstddef>

#include "Platform/Utf8.h"

namespace Platform::StrayBytes {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// Length of the well-formed UTF-8 character that starts at `at`, or 0 when none does: decoders
// reject the rest, so it must travel as stray bytes.
std::size_t wellFormedLength(std::string_view bytes, std::size_t at) {
    auto decoded = decodeUtf8Char(bytes.substr(at));
    return decoded ? decoded->length : 0;
}

std::optional<unsigned> hexValue(char digit) {
    const auto at = kHexDigits.find(digit);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<unsigned>(at);
}

}  // namespace

std::string disguise(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (std::size_t length = wellFormedLength(bytes, at)) {
            result.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        auto stray = static_cast<unsigned char>(bytes[at++]);
        result.push_back('\0');
        result.push_back(kHexDigits[stray >> 4]);
        result.push_back(kHexDigits[stray & 0x0F]);
    }
    return result;
}

std::optional<std::string> reveal(std::string_view disguised) {
    std::string result;
    result.reserve(disguised.size());
    for (std::size_t at = 0; at < disguised.size(); ++at) {
        if (disguised[at] != '\0') {
            result.push_back(disguised[at]);
            continue;
        }
        if (at + 2 >= disguised.size()) return std::nullopt;
        auto high = hexValue(disguised[at + 1]);
        auto low = hexValue(disguised[at + 2]);
        if (!high || !low) return std::nullopt;
        result.push_back(static_cast<char>((*high << 4) | *low));
        at += 2;
    }
    return result;
}

}  // namespace Platform::StrayBytes
