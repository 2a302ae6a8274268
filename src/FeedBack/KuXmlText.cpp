#include "KuXmlText.h"

#include <optional>

namespace KuXmlText {
namespace {

struct DecodedChar {
    char32_t code;
    size_t length;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The first byte of a multi-byte sequence: its marker bits, the sequence's length and the
// smallest character it may encode (anything below is an overlong form).
struct LeadByteForm {
    unsigned char mask;
    unsigned char marker;
    size_t length;
    char32_t smallest;
};
constexpr LeadByteForm kLeadByteForms[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

// The character at the start of `bytes`, or none when no well-formed sequence starts there.
std::optional<DecodedChar> decodeOne(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return DecodedChar{lead, 1};
    const LeadByteForm* form = nullptr;
    for (const auto& candidate : kLeadByteForms) {
        if ((lead & candidate.mask) == candidate.marker) form = &candidate;
    }
    if (!form) return std::nullopt;
    const size_t length = form->length;
    char32_t code = lead & static_cast<unsigned char>(~form->mask);
    if (bytes.size() < length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte)) return std::nullopt;
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < form->smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return DecodedChar{code, length};
}

bool xmlCanCarry(char32_t code) {
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        auto decoded = decodeOne(bytes);
        if (!decoded) return false;
        bytes.remove_prefix(decoded->length);
    }
    return true;
}

std::string characterData(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        auto decoded = decodeOne(text);
        if (!decoded) {
            result += kReplacement;
            text.remove_prefix(1);
            continue;
        }
        if (xmlCanCarry(decoded->code)) result += text.substr(0, decoded->length);
        text.remove_prefix(decoded->length);
    }
    return result;
}

}  // namespace KuXmlText
