// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CommandLine/SurrogateEscape.h"

using namespace CommandLine::SurrogateEscape;

namespace {

// What a path becomes as a JSON string, the way the reports write it.
std::string asJson(const std::string& bytes) {
    return revealStrayBytes(nlohmann::json(disguiseStrayBytes(bytes)).dump());
}

struct EscapeCase {
    const char* what;
    std::string bytes;
    std::string json;
};

}  // namespace

TEST(SurrogateEscapeTest, EachByteOutsideWellFormedUtf8BecomesALoneLowSurrogate) {
    const std::vector<EscapeCase> cases = {
        {"plain text", "/Users/alice", R"("/Users/alice")"},
        {"valid two-, three- and four-byte letters stay raw",
         "zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80",
         "\"zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"a stray byte", "com.\xff.plist", R"("com.\udcff.plist")"},
        {"a lone continuation byte", "a\x80z", R"("a\udc80z")"},
        {"an overlong slash", "\xc0\xaf", R"("\udcc0\udcaf")"},
        {"an encoded surrogate", "\xed\xa0\x80", R"("\udced\udca0\udc80")"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
        {"a sequence cut short at the end", "x\xe2\x82", R"("x\udce2\udc82")"},
        {"a sequence cut short by a letter", "\xe2\x82x", R"("\udce2\udc82x")"},
        {"quotes, backslashes and control characters", "a\"b\\c\nd\te", R"("a\"b\\c\nd\te")"},
        {"a backslash before u0000 is text, not a disguised byte", "\\u0000ff", R"("\\u0000ff")"},
        {"an escaped backslash before a stray byte", "\\\xfe", R"("\\\udcfe")"},
    };
    for (const auto& escape : cases) EXPECT_EQ(asJson(escape.bytes), escape.json) << escape.what;
}

TEST(SurrogateEscapeTest, DisguisedTextIsValidUtf8ForTheJsonLibrary) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    // dump() throws on invalid UTF-8; the disguise must leave none.
    EXPECT_NO_THROW(nlohmann::json(disguiseStrayBytes(all)).dump());
}
