// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/SurrogateEscape.h"

#include <cstddef>

#include "Platform/Utf8.h"

namespace CommandLine::SurrogateEscape {
namespace {

// Length of the well-formed UTF-8 character that starts at `at`, or 0 when none does: decoders
// reject the rest, so it must travel as stray bytes.
std::size_t wellFormedLength(std::string_view bytes, std::size_t at) {
    auto decoded = Platform::decodeUtf8Char(bytes.substr(at));
    return decoded ? decoded->length : 0;
}

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kDisguisedEscape = "\\u0000";
constexpr std::string_view kSurrogateEscape = "\\udc";

}  // namespace

std::string disguiseStrayBytes(std::string_view bytes) {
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

std::string revealStrayBytes(std::string_view dumpedJson) {
    std::string result;
    result.reserve(dumpedJson.size());
    for (std::size_t at = 0; at < dumpedJson.size();) {
        if (dumpedJson[at] != '\\') {
            result.push_back(dumpedJson[at++]);
            continue;
        }
        // Step over whole escapes, so the text "\\u0000" of a path (an escaped backslash followed
        // by "u0000") is never taken for a disguised byte.
        if (dumpedJson.substr(at).starts_with(kDisguisedEscape) &&
            at + kDisguisedEscape.size() + 2 <= dumpedJson.size()) {
            result.append(kSurrogateEscape);
            result.append(dumpedJson.substr(at + kDisguisedEscape.size(), 2));
            at += kDisguisedEscape.size() + 2;
            continue;
        }
        result.append(dumpedJson.substr(at, 2));
        at += 2;
    }
    return result;
}

}  // namespace CommandLine::SurrogateEscape
