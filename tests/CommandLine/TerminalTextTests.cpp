// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CommandLine::TerminalText::escaped;

TEST(TerminalTextTest, ControlCharactersBecomeVisibleAndEverythingElseStays) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"/Users/alice/Library/LaunchAgents/com.java.update.plist",
         "/Users/alice/Library/LaunchAgents/com.java.update.plist"},
        {"zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x90\x9B", "zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x90\x9B"},
        {"back\\slash", "back\\slash"},
        {"", ""},
        // C0: ESC, line breaks, tab, NUL, and DEL.
        {"a\x1B[2Jb", "a\\x1b[2Jb"},
        {"one\nA newer version is available.\r", "one\\x0aA newer version is available.\\x0d"},
        {std::string("t\tn\0x", 5), "t\\x09n\\x00x"},
        {"del\x7F", "del\\x7f"},
        // C1 as characters: CSI and the other end of the range; U+00A0 is not a control.
        {"2.0.0\xC2\x9B"
         "2J",
         "2.0.0\\u009b2J"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0"},
        // Bytes outside well-formed UTF-8, which an 8-bit terminal would read as C1 controls.
        {"\x9B"
         "2J",
         "\\x9b2J"},
        {"com.\xFF.plist", "com.\\xff.plist"},
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"overlong \xC0\x9B", "overlong \\xc0\\x9b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(escaped(c.text), c.shown);
    }
}

TEST(TerminalTextTest, TheResultHoldsNoControlCharacterWhateverTheInput) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const std::string shown = escaped(everyByte + "\xC2\x85\xC2\x9B");
    for (unsigned char c : shown) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << "byte " << int(c);
    }
    EXPECT_EQ(shown.find("\xC2\x85"), std::string::npos);
    EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos);
}

}  // namespace
