// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuWarrantyReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(KuWarrantyReply, ValueAfterKeyCutsPlainText) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"key, colon, quoted value", R"j({"PROD_DESCR":"MacBook Pro (13-inch)","X":"y"})j",
         "MacBook Pro (13-inch)"},
        {"first occurrence wins", R"j("PROD_DESCR":"first","PROD_DESCR":"second")j", "first"},
        {"key absent", R"j({"PURCH_COUNTRY":"Czech Republic"})j", std::nullopt},
        {"empty value", R"j("PROD_DESCR":"","PURCH_COUNTRY":"x")j", std::nullopt},
        {"space after the colon", R"j("PROD_DESCR": "MacBook")j", std::nullopt},
        {"escaped quotation mark cuts the value short", R"j("PROD_DESCR":"13\" display")j", "13\\"},
        {"no closing quotation mark", R"j("PROD_DESCR":"MacBook)j", std::nullopt},
        {"key at the very end", R"j({"X":"y","PROD_DESCR")j", std::nullopt},
        {"one character after the key", R"j("PROD_DESCR":)j", std::nullopt},
        {"two characters after the key", R"j("PROD_DESCR":")j", std::nullopt},
        {"any two characters are skipped", R"j("PROD_DESCR"=[MacBook")j", "MacBook"},
        {"two characters, not two bytes", "\"PROD_DESCR\"\xC3\xA9\xC3\xA9Mac\"", "Mac"},
        {"a character beyond the BMP counts twice", "\"PROD_DESCR\"\xF0\x9F\x98\x80Mac\"", "Mac"},
        {"non-ASCII value", "\"PROD_DESCR\":\"Pl\xC3\xA1n\"", "Pl\xC3\xA1n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KuWarrantyReply::valueAfterKey(c.text, "\"PROD_DESCR\""), c.value);
    }
}

TEST(KuWarrantyReply, TheAddressKeepsTheSerialInsideItsValue) {
    EXPECT_EQ(warrantyCheckAddress("https", "selfsolve.apple.com", "C02GK1ABDV7M"),
              "https://selfsolve.apple.com/warrantyChecker.do?sn=C02GK1ABDV7M"
              "&cb=crossDomainAjax.successResponse");
    EXPECT_EQ(warrantyCheckAddress("http", "127.0.0.1:8080", "A B&cb=x#y/../z?%~-._"),
              "http://127.0.0.1:8080/warrantyChecker.do?sn=A%20B%26cb%3Dx%23y%2F..%2Fz%3F%25~-._"
              "&cb=crossDomainAjax.successResponse");
}

}  // namespace
