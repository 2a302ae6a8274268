// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuXmlText.h"
#include "Platform/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(KuXmlTextTest, AcceptsOnlyWellFormedUtf8) {
    EXPECT_TRUE(Platform::isValidUtf8(""));
    EXPECT_TRUE(Platform::isValidUtf8("plain \x01 text\0"s));
    EXPECT_TRUE(
        Platform::isValidUtf8("Gr\xC3\xBC\xC3\x9F"
                              "e \xE2\x82\xAC \xF4\x8F\xBF\xBF"));
    for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                            "\xF4\x90\x80\x80", "\xE2\x82", "a\x80z", "\xF8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(Platform::isValidUtf8(bad)) << ::testing::PrintToString(std::string(bad));
    }
}

TEST(KuXmlTextTest, KeepsWhatXmlCarriesAndDropsWhatItCannot) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"tab\tline\nreturn\r end", "tab\tline\nreturn\r end"},
        {"bell\x07 nul\0 esc\x1B del\x7F"s, "bell nul esc del\x7F"},
        {"& < > \" '", "& < > \" '"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x99\x82",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x99\x82"},
        {"not a character: \xEF\xBF\xBE\xEF\xBF\xBF.", "not a character: ."},
        {"latin-1 \xE9t\xE9", "latin-1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KuXmlText::characterData(c.text), c.expected) << ::testing::PrintToString(c.text);
    }
}

}  // namespace
