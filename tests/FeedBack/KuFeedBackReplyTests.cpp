// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "FeedBack/KuFeedBackManager.h"
#include "MakerService.h"
#include "TempTree.h"

namespace {

using namespace std::string_literals;

std::optional<KuFeedBackReply> analyze(const std::string& text) {
    return KuFeedBackManager::analyzeXML(text);
}

KuFeedBackReply versionOnly(const char* version) {
    KuFeedBackReply reply;
    reply.version = version;
    return reply;
}

struct ReplyCase {
    const char* name;
    std::string text;
    KuFeedBackReply expected;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class AnalyzeXMLTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(AnalyzeXMLTest, TakesTheFirstOfEachNamedChildOfTheRoot) {
    auto reply = analyze(GetParam().text);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, GetParam().expected.status);
    EXPECT_EQ(reply->msg, GetParam().expected.msg);
    EXPECT_EQ(reply->version, GetParam().expected.version);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AnalyzeXMLTest,
    ::testing::Values(
        ReplyCase{"VersionAlone", "<root><version>1.0.3</version></root>", versionOnly("1.0.3")},
        ReplyCase{"AllThreeUnderAnyRootName",
                  "<?xml version=\"1.0\"?>\n<reply><status>1</status><msg>a &amp; b</msg>"
                  "<version>2.1</version></reply>",
                  KuFeedBackReply{"1", "a & b", "2.1"}},
        ReplyCase{"FirstOfTwo", "<r><version>1.0.3</version><version>9.9.9</version></r>",
                  versionOnly("1.0.3")},
        ReplyCase{"NestedDeeperIsNotFound", "<r><data><version>1.0.3</version></data></r>",
                  KuFeedBackReply{}},
        ReplyCase{"AllTextInsideNestedElements",
                  "<r><version> 1.<b>0</b><![CDATA[.4]]> </version></r>", versionOnly(" 1.0.4 ")},
        ReplyCase{"EmptyElement", "<r><version/></r>", versionOnly("")},
        ReplyCase{"MalformedMarkupIsRepaired", "<r><msg>unclosed <b>bold</r>",
                  KuFeedBackReply{std::nullopt, "unclosed bold", std::nullopt}},
        ReplyCase{"MismatchedTags", "<r><version>1.0.5</versio></r>", versionOnly("1.0.5")},
        ReplyCase{"HtmlErrorPage",
                  "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head><body>"
                  "<h1>Not Found</h1></body></html>",
                  KuFeedBackReply{}},
        ReplyCase{"NotXmlAtAll", "Service Unavailable", KuFeedBackReply{}},
        ReplyCase{"EmptyBody", "", KuFeedBackReply{}},
        // The declared encoding does not matter: the text is UTF-8 or it is refused.
        ReplyCase{"DeclaredLatin1ButUtf8",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><msg>\xC3\xA0</msg></r>",
                  KuFeedBackReply{std::nullopt, "\xC3\xA0", std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyzeXMLRefusalTest, NoDataOrNoUtf8GivesNoDictionary) {
    EXPECT_EQ(KuFeedBackManager::analyzeXML(std::nullopt), std::nullopt);
    EXPECT_EQ(analyze("<r><version>1.0\xFF</version></r>"), std::nullopt);
    EXPECT_EQ(analyze("<r><msg>Mise \xE0 jour</msg><version>1.0.3</version></r>"), std::nullopt);
}

// A reply is data from the network: it must not make the program read anything else.
TEST(AnalyzeXMLRefusalTest, NeverReadsALocalFileNamedByTheReply) {
    TestSupport::TempTree tree;
    const std::string secret = tree.write("secret.txt", "9.9.9-secret");
    auto reply = analyze("<!DOCTYPE r [<!ENTITY leak SYSTEM \"file://" + secret +
                         "\">]><r><version>&leak;</version><msg>m</msg></r>");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->version, "");
    EXPECT_EQ(reply->msg, "m");
}

TEST(AnalyzeXMLRefusalTest, NeverFetchesADocumentTypeOrEntityFromTheNetwork) {
    MakerService maker;
    const std::string dtd = maker.base() + "/evil.dtd";
    const std::string replies[] = {
        "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r><version>1</version></r>",
        "<!DOCTYPE r [<!ENTITY % remote SYSTEM \"" + dtd +
            "\"> %remote;]><r><version>1</version></r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + dtd + "\">]><r><version>&e;1</version></r>",
    };
    for (const auto& text : replies) {
        auto reply = analyze(text);
        ASSERT_TRUE(reply) << text;
        EXPECT_EQ(reply->version, "1") << text;
    }
    EXPECT_TRUE(maker.state()["requests"].empty()) << maker.state().dump();
}

TEST(AnalyzeXMLRefusalTest, NestedEntitiesAreNotMultipliedOut) {
    std::string declarations = "<!ENTITY e0 \"0123456789\">";
    for (int level = 1; level <= 9; ++level) {
        std::string body;
        for (int copy = 0; copy < 10; ++copy) body += "&e" + std::to_string(level - 1) + ";";
        declarations += "<!ENTITY e" + std::to_string(level) + " \"" + body + "\">";
    }
    auto reply = analyze("<!DOCTYPE r [" + declarations + "]><r><version>&e9;</version></r>");
    ASSERT_TRUE(reply);
    EXPECT_LT(reply->version.value_or("").size(), 1000u);
}

}  // namespace
