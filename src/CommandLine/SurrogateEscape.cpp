#include "CommandLine/SurrogateEscape.h"

#include <cstddef>

namespace CommandLine::SurrogateEscape {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence that starts at `at`, or 0 when none does. Overlong
// forms, encoded surrogates and code points above U+10FFFF are not well-formed: decoders reject
// them, so they must travel as stray bytes.
std::size_t wellFormedLength(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t offset) -> unsigned char {
        return at + offset < bytes.size() ? static_cast<unsigned char>(bytes[at + offset]) : 0;
    };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    std::size_t length = 0;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (!inRange(byte(1), secondLow, secondHigh)) return 0;
    for (std::size_t offset = 2; offset < length; ++offset) {
        if (!inRange(byte(offset), 0x80, 0xBF)) return 0;
    }
    return length;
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
