// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary UTF-8 text (the lookup hands the cutter nothing else) to the warranty reply
// cutter. Every value it cuts must be a non-empty run of the reply without a quotation mark that
// stands right where the rule says: two characters after the first occurrence of its key, where
// characters are counted as the platform's texts count them, in UTF-16 units.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Utf8.h"
#include "statutil/src/KuWarrantyReply.h"

namespace {

constexpr std::string_view kKeys[] = {"\"PROD_DESCR\"", "\"PURCH_COUNTRY\"", "\"COV_END_DATE\"",
                                      "\"ESTIMATED_END_DT\""};

// Where the value after the key begins: two UTF-16 units on, a character beyond the Basic
// Multilingual Plane counting as two.
std::size_t valueStart(std::string_view text, std::size_t at) {
    for (int units = 0; units < 2 && at < text.size();) {
        const auto character = Platform::decodeUtf8Char(text.substr(at));
        if (!character) __builtin_trap();  // the input is UTF-8 throughout
        units += character->codePoint > 0xFFFF ? 2 : 1;
        at += character->length;
    }
    return at;
}

void checkValueAfterKey(std::string_view text, std::string_view key) {
    const auto value = KuWarrantyReply::valueAfterKey(text, key);
    const std::size_t at = text.find(key);
    if (!value) return;
    if (at == std::string_view::npos || value->empty()) __builtin_trap();
    if (value->find('"') != std::string::npos) __builtin_trap();
    const std::size_t start = valueStart(text, at + key.size());
    if (text.substr(start, value->size()) != *value) __builtin_trap();
    if (start + value->size() >= text.size() || text[start + value->size()] != '"')
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Platform::isValidUtf8(text)) return 0;
    for (std::string_view key : kKeys) checkValueAfterKey(text, key);

    KuWarrantyReply reply;
    reply.takeValuesFrom(text);
    if (reply.prodDescr != KuWarrantyReply::valueAfterKey(text, kKeys[0])) __builtin_trap();
    if (reply.purchCountry != KuWarrantyReply::valueAfterKey(text, kKeys[1])) __builtin_trap();
    // A value found earlier is never lost by a reply that lacks the keys.
    KuWarrantyReply earlier{"kept", "kept", "kept"};
    earlier.takeValuesFrom(text);
    if (!earlier.complete()) __builtin_trap();
    return 0;
}
