// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuWarrantyReply.h"

#include "Platform/Utf8.h"
#include "statutil/src/KuUtf8.h"

#include <algorithm>

namespace {

// Moves past count characters as the platform's text counts them, in UTF-16 units: a character
// outside the Basic Multilingual Plane counts twice and is never split. None when the text ends
// first.
std::optional<std::size_t> skipCharacters(std::string_view text, std::size_t at,
                                          std::size_t count) {
    std::size_t units = 0;
    while (units < count) {
        if (at >= text.size()) return std::nullopt;
        std::size_t length = Platform::utf8SequenceLength(static_cast<unsigned char>(text[at]));
        at += length;
        units += length == 4 ? 2 : 1;
    }
    return std::min(at, text.size());
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

void keepIfFound(std::optional<std::string>& fact, std::optional<std::string> value) {
    if (value) fact = std::move(value);
}

}  // namespace

std::optional<std::string> KuWarrantyReply::valueAfterKey(std::string_view text,
                                                          std::string_view key) {
    std::size_t keyAt = text.find(key);
    if (keyAt == std::string_view::npos) return std::nullopt;
    auto restAt = skipCharacters(text, keyAt + key.size(), 2);
    if (!restAt) return std::nullopt;
    std::string_view rest = text.substr(*restAt);
    std::size_t quote = rest.find('"');
    if (quote == std::string_view::npos || quote == 0) return std::nullopt;
    return std::string(rest.substr(0, quote));
}

void KuWarrantyReply::takeValuesFrom(std::string_view reply) {
    static constexpr std::string_view kCoverageEnd = "\"COV_END_DATE\"";
    static constexpr std::string_view kEstimatedEnd = "\"ESTIMATED_END_DT\"";
    keepIfFound(prodDescr, valueAfterKey(reply, "\"PROD_DESCR\""));
    keepIfFound(purchCountry, valueAfterKey(reply, "\"PURCH_COUNTRY\""));
    bool hasCoverageEnd = reply.find(kCoverageEnd) != std::string_view::npos;
    keepIfFound(covEndData, valueAfterKey(reply, hasCoverageEnd ? kCoverageEnd : kEstimatedEnd));
    // An empty coverage date still leaves the estimated one to fall back on.
    if (!covEndData) keepIfFound(covEndData, valueAfterKey(reply, kEstimatedEnd));
}

std::string warrantyCheckAddress(std::string_view scheme, std::string_view host,
                                 std::string_view serial) {
    std::string address(scheme);
    address.append("://").append(host).append("/warrantyChecker.do?sn=");
    address.append(percentEncoded(serial));
    address.append("&cb=crossDomainAjax.successResponse");
    return address;
}
