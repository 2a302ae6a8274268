// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Platform {

struct Utf8Char {
    char32_t codePoint;
    std::size_t length;  // in bytes
};

// The well-formed UTF-8 character at the start of bytes, or nothing when none starts there:
// overlong forms, encoded surrogates and code points above U+10FFFF are not well-formed.
std::optional<Utf8Char> decodeUtf8Char(std::string_view bytes);

// Strict UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Length in bytes of the UTF-8 sequence that begins with lead (1 for anything but a lead byte).
std::size_t utf8SequenceLength(unsigned char lead);

}  // namespace Platform
