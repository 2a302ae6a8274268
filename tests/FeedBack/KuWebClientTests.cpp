// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FeedBack/KuServiceBase.h"
#include "FeedBack/KuWebClient.h"
#include "MakerService.h"

namespace {

struct BaseCase {
    std::string base;
    std::optional<KuServiceBaseProblem> problem;
};

TEST(KuServiceBaseTest, OnlyAnHttpOrHttpsAddressWithAHostIsABase) {
    using enum KuServiceBaseProblem;
    const BaseCase cases[] = {
        {"https://www.tolvane.com", std::nullopt},
        {"http://127.0.0.1:8080/prefix/", std::nullopt},
        {"HTTPS://[::1]:443", std::nullopt},
        {"", NotAnHttpAddress},
        {"ftp://127.0.0.1/", NotAnHttpAddress},
        {"file:///etc/passwd", NotAnHttpAddress},
        {"127.0.0.1:8080", NotAnHttpAddress},
        {"http://", NotAnHttpAddress},
        {"http://:80", NotAnHttpAddress},
        {"http://host:8o", NotAnHttpAddress},
        {"http://[::1", NotAnHttpAddress},
        {"http://host name", NotAnHttpAddress},
        {"http://h\xc3\xb6st", NotAnHttpAddress},
        {"http://host/\n", NotAnHttpAddress},
        {"http://host/ok?q=", QueryOrFragment},
        {"http://host/#part", QueryOrFragment},
        {"http://user:secret@host", UserInformation},
        {"http://@host", UserInformation},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kuServiceBaseProblem(c.base), c.problem) << c.base;
    }
}

TEST(KuServiceBaseTest, TheEndpointFollowsTheBaseWithoutItsTrailingSlashes) {
    EXPECT_EQ(kuServiceEndpoint("http://h:1//", "/a.xml"), "http://h:1/a.xml");
    EXPECT_EQ(kuServiceEndpoint("http://h/prefix", "/a.xml"), "http://h/prefix/a.xml");
}

// The blocking client gives what the app's asynchronous manager gives for the same replies: the
// published version, an empty reply for a page without one, a failure without a reply.
TEST(KuWebClientTest, VersionCheckBlocksAndReportsTheReply) {
    MakerService maker;
    KuWebClient client({.serviceBase = maker.base() + "/", .timeout = std::chrono::seconds(10)});

    maker.setVersionReply({{"mode", "document"}, {"version", "1.0.3"}});
    KuWebOutcome published = client.versionCheck();
    EXPECT_TRUE(published.finished);
    EXPECT_FALSE(published.error);
    ASSERT_TRUE(published.reply);
    EXPECT_EQ(published.reply->version, "1.0.3");

    maker.setVersionReply({{"mode", "not-found"}});
    KuWebOutcome missing = client.versionCheck();
    EXPECT_TRUE(missing.finished);
    EXPECT_EQ(missing.reply, KuFeedBackReply{});

    maker.setVersionReply({{"mode", "cut"}});
    KuWebOutcome cut = client.versionCheck();
    EXPECT_FALSE(cut.finished);
    EXPECT_FALSE(cut.reply);
    ASSERT_TRUE(cut.error);
    EXPECT_EQ(cut.error->domain, kKuNetworkErrorDomain);
}

TEST(KuWebClientTest, ABaseThatIsNoAddressAsksNobody) {
    MakerService maker;
    KuWebOutcome refused = KuWebClient({.serviceBase = maker.base() + "?x"}).versionCheck();
    EXPECT_FALSE(refused.finished);
    EXPECT_EQ(refused.error, KuWebServiceError::requestNotCreated());
    EXPECT_TRUE(maker.state()["requests"].empty());
}

}  // namespace
