// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TerminalText.h"

#include "Platform/Utf8.h"

namespace CommandLine::TerminalText {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscape(std::string& out, std::string_view prefix, unsigned value) {
    out += prefix;
    out += kHexDigits[(value >> 4) & 0x0F];
    out += kHexDigits[value & 0x0F];
}

bool isC0OrDel(char32_t code) { return code < 0x20 || code == 0x7F; }

bool isC1(char32_t code) { return code >= 0x80 && code <= 0x9F; }

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        auto character = Platform::decodeUtf8Char(text);
        if (!character) {
            appendEscape(out, "\\x", static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        if (isC0OrDel(character->codePoint)) {
            appendEscape(out, "\\x", static_cast<unsigned>(character->codePoint));
        } else if (isC1(character->codePoint)) {
            appendEscape(out, "\\u00", static_cast<unsigned>(character->codePoint));
        } else {
            out += text.substr(0, character->length);
        }
        text.remove_prefix(character->length);
    }
    return out;
}

}  // namespace CommandLine::TerminalText
