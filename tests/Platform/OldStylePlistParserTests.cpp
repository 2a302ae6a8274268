// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/OldStylePlistParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlistFixtures.h"

using Platform::OldStylePlistParser;
using Platform::PlistDictionaryView;
using Platform::PlistNode;

namespace {

std::optional<std::string> valueOf(std::string_view text, std::string_view key) {
    PlistNode root = OldStylePlistParser::parse(text);
    if (!root) return std::nullopt;
    return PlistDictionaryView(root.get()).stringValue(key);
}

TEST(OldStylePlistParserTest, ReadsAnEnvironmentFileWithCommentsEverywhere) {
    const std::string text = R"(// written by the installer
/* the environment every application gets */
{
    DYLD_INSERT_LIBRARIES = "/Users/Shared/lib agent.dylib"; // quoted: it has a space
    PATH = /usr/bin:/bin:/usr/sbin;
    /* a comment */ LANG /* between */ = /* every */ en_US.UTF-8 /* token */ ;
}
// trailing comment)";
    PlistNode root = OldStylePlistParser::parse(text);
    ASSERT_TRUE(root);
    PlistDictionaryView view(root.get());
    EXPECT_EQ(view.stringValue("DYLD_INSERT_LIBRARIES"), "/Users/Shared/lib agent.dylib");
    EXPECT_EQ(view.stringValue("PATH"), "/usr/bin:/bin:/usr/sbin");
    EXPECT_EQ(view.stringValue("LANG"), "en_US.UTF-8");
}

TEST(OldStylePlistParserTest, DecodesQuotesAndEscapes) {
    struct Case {
        const char* value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"bare", "bare"},
        {"/usr/lib//libx.dylib", "/usr/lib//libx.dylib"},  // "//" inside a bare string
        {"$HOME+x-y_z.1", "$HOME+x-y_z.1"},
        {R"("two words")", "two words"},
        {R"('single quoted')", "single quoted"},
        {R"("say \"hi\"")", "say \"hi\""},
        {R"('it\'s')", "it's"},
        {R"("back\\slash")", "back\\slash"},
        {R"("\n\t\r\a\b\f\v")", "\n\t\r\a\b\f\v"},
        {R"("\101\102C")", "ABC"},
        {R"("\7\0101")", "\a\b1"},
        {R"("\U00e9")", "\xC3\xA9"},
        {R"("\UD83D\UDE00")", "\xF0\x9F\x98\x80"},
        {R"("\UDE00")", "\xEF\xBF\xBD"},
        {R"("\UD83Dx")", "\xEF\xBF\xBDx"},
        {R"("\q")", "q"},
        {"\"line one\nline two\"", "line one\nline two"},
        {R"("cut\000here")", "cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(valueOf(std::string("{ k = ") + c.value + "; }", "k"), c.expected);
    }
}

TEST(OldStylePlistParserTest, ReadsArraysDictionariesAndData) {
    PlistNode root = OldStylePlistParser::parse(
        "{ list = ( a, \"b c\", ( nested ), { inner = x; }, ); bytes = <0fA1 ff>;"
        "  empty = (); none = {}; k = first; k = last; }");
    ASSERT_TRUE(root);
    PlistDictionaryView view(root.get());

    plist_t list = plist_dict_get_item(root.get(), "list");
    ASSERT_EQ(plist_get_node_type(list), PLIST_ARRAY);
    EXPECT_EQ(plist_array_get_size(list), 4u);
    EXPECT_EQ(view.firstArrayString("list"), "a");
    EXPECT_EQ(PlistDictionaryView(plist_array_get_item(list, 3)).stringValue("inner"), "x");

    plist_t bytes = plist_dict_get_item(root.get(), "bytes");
    ASSERT_EQ(plist_get_node_type(bytes), PLIST_DATA);
    uint64_t length = 0;
    const char* data = plist_get_data_ptr(bytes, &length);
    EXPECT_EQ(std::string(data, length), std::string("\x0f\xa1\xff", 3));

    EXPECT_TRUE(view.isEmptyArray("empty"));
    ASSERT_TRUE(view.dictionaryValue("none"));
    EXPECT_EQ(view.stringValue("k"), "last");
}

TEST(OldStylePlistParserTest, RefusesMalformedText) {
    const std::vector<std::string> texts = {
        "",
        "   // only a comment\n",
        "{ a = b }",
        "{ a b; }",
        "{ = b; }",
        "{ a = ; }",
        "{ a = \"unterminated; }",
        "{ a = b;",
        "{ a = b; } junk",
        "{ a = b; } /* never closed",
        "/* never closed { a = b; }",
        "{ a = <0f1>; }",
        "{ a = <zz>; }",
        "{ a = <0f; }",
        "{ a = b@c; }",
        "{ a = ( b c ); }",
        "{ a = ( b,, c ); }",
        "{ a = ( b, ; }",
        "{ a = \"\\U\"; }",
        "{ a = \"x\\",
        "{ a = b; }}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(OldStylePlistParser::parse(text));
    }
}

TEST(OldStylePlistParserTest, BoundsNesting) {
    EXPECT_TRUE(OldStylePlistParser::parse(TestSupport::nestedOldStylePlist(512)));
    EXPECT_FALSE(OldStylePlistParser::parse(TestSupport::nestedOldStylePlist(513)));

    std::string dictionaries;
    for (int i = 0; i < 100'000; ++i) dictionaries += "{ a = ";
    EXPECT_FALSE(OldStylePlistParser::parse(dictionaries));
    EXPECT_FALSE(OldStylePlistParser::parse(std::string(100'000, '(')));
}

}  // namespace
