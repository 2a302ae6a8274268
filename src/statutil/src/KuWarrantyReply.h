// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The three warranty facts, and how they are cut out of the warranty-check service's reply. The
// reply is read as plain text, not parsed: a value is what stands between the two characters
// after its quoted key and the next quotation mark.
struct KuWarrantyReply {
    std::optional<std::string> prodDescr;
    std::optional<std::string> purchCountry;
    std::optional<std::string> covEndData;

    bool complete() const { return prodDescr && purchCountry && covEndData; }

    // Overwrites each fact for which the reply holds a value and keeps the others as they were.
    void takeValuesFrom(std::string_view reply);

    // The value after the first occurrence of key (quotation marks included) or none: the key,
    // then two characters (in a well-formed reply the colon and the opening quotation mark),
    // then the value up to the next quotation mark, which must not come first.
    static std::optional<std::string> valueAfterKey(std::string_view text, std::string_view key);
};

// The warranty-check address for a serial number. The serial is percent-encoded, so whatever it
// holds stays inside the value of "sn".
std::string warrantyCheckAddress(std::string_view scheme, std::string_view host,
                                 std::string_view serial);
