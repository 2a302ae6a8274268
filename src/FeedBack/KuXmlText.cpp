// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuXmlText.h"

#include <optional>

#include "Platform/Utf8.h"

namespace KuXmlText {
namespace {

bool xmlCanCarry(char32_t code) {
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

std::string characterData(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        auto decoded = Platform::decodeUtf8Char(text);
        if (!decoded) {
            result += kReplacement;
            text.remove_prefix(1);
            continue;
        }
        if (xmlCanCarry(decoded->codePoint)) result += text.substr(0, decoded->length);
        text.remove_prefix(decoded->length);
    }
    return result;
}

}  // namespace KuXmlText
