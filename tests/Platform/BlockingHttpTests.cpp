// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/BlockingHttp.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MakerService.h"

namespace {

TEST(BlockingHttpTest, CancellingFromAnotherThreadClosesTheConnectionAtOnce) {
    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.base() + "/headers-then-silence";
    request.timeout = std::chrono::minutes(2);  // far longer than the test waits
    Platform::HttpCancellation cancellation;
    std::atomic<bool> responded{false};
    Platform::HttpObserver observer;
    observer.onResponse = [&](const Platform::HttpResponse&) { responded = true; };
    observer.cancellation = &cancellation;

    Platform::HttpExchange exchange;
    std::thread exchanging([&] { exchange = Platform::sendBlocking(request, observer); });
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!responded && std::chrono::steady_clock::now() < patience) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(responded);  // the exchange now waits for a body that never comes
    cancellation.cancel();
    exchanging.join();

    ASSERT_TRUE(exchange.error);
    EXPECT_EQ(exchange.error->code, Platform::kHttpCancelledCode);
    ASSERT_TRUE(exchange.response);
    EXPECT_EQ(exchange.response->statusCode, 200);
    EXPECT_FALSE(exchange.body);
    EXPECT_TRUE(maker.awaitDisconnects(1));
}

TEST(BlockingHttpTest, AnExchangeCancelledBeforeItStartsSendsNothing) {
    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.base() + "/echo";
    Platform::HttpCancellation cancellation;
    cancellation.cancel();
    auto exchange = Platform::sendBlocking(request, {{}, {}, &cancellation});
    ASSERT_TRUE(exchange.error);
    EXPECT_EQ(exchange.error->code, Platform::kHttpCancelledCode);
    EXPECT_TRUE(maker.state()["requests"].empty());
}

TEST(BlockingHttpTest, ALargeBodyIsSentAtOnceWithoutWaitingForAContinue) {
    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.base() + "/large";
    request.method = "POST";
    request.headers = {{"Content-Type", "application/octet-stream"}};
    request.body = std::string(3 * 1024 * 1024, 'x');
    auto exchange = Platform::sendBlocking(request);
    EXPECT_FALSE(exchange.error);
    const auto requests = maker.state()["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0]["headers"].contains("Expect"));
    EXPECT_EQ(maker.state()["posts"][0]["body_size"], request.body.size());
}

// The bound holds for a body whose length is announced (refused before it is read) and for one
// that only reveals its length as it arrives; a body of exactly the bound is still taken.
TEST(BlockingHttpTest, AReplyBodyPastTheBoundFailsTheExchange) {
    struct Case {
        const char* what;
        bool declared;
        size_t size;
        bool accepted;
    };
    const Case cases[] = {
        {"announced, at the bound", true, 4096, true},
        {"announced, one byte over", true, 4097, false},
        {"chunked, at the bound", false, 4096, true},
        {"chunked, one byte over", false, 4097, false},
    };
    MakerService maker;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        maker.setVersionReply({{"mode", "huge"}, {"size", c.size}, {"declared", c.declared}});
        Platform::HttpRequest request;
        request.url = maker.base() + "/comTolvaneApi/composite/Data/dezizavure_version.xml";
        request.maxReplyBytes = 4096;
        size_t observed = 0;
        Platform::HttpObserver observer;
        observer.onData = [&](std::string_view chunk) { observed += chunk.size(); };

        auto exchange = Platform::sendBlocking(request, observer);
        EXPECT_LE(observed, request.maxReplyBytes);
        if (c.accepted) {
            EXPECT_FALSE(exchange.error);
            ASSERT_TRUE(exchange.body);
            EXPECT_EQ(exchange.body->size(), c.size);
        } else {
            ASSERT_TRUE(exchange.error);
            EXPECT_EQ(exchange.error->code, Platform::kHttpReplyTooLargeCode);
            EXPECT_EQ(exchange.error->message, "the reply is longer than 4096 bytes");
            EXPECT_FALSE(exchange.body);
        }
    }
}

// libcurl is C: an exception thrown by an observer must become the exchange's failure instead of
// unwinding through it.
TEST(BlockingHttpTest, AThrowingObserverEndsTheExchangeWithAFailure) {
    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.base() + "/echo";
    Platform::HttpObserver onResponse;
    onResponse.onResponse = [](const Platform::HttpResponse&) { throw std::bad_alloc(); };
    Platform::HttpObserver onData;
    onData.onData = [](std::string_view) { throw std::runtime_error("receiver broke"); };
    for (const auto* observer : {&onResponse, &onData}) {
        auto exchange = Platform::sendBlocking(request, *observer);
        ASSERT_TRUE(exchange.error);
        EXPECT_EQ(exchange.error->code, Platform::kHttpInternalFailureCode);
        EXPECT_FALSE(exchange.body);
    }
}

TEST(BlockingHttpTest, RedirectionsAreFollowedAndTheLastReplyCounts) {
    MakerService maker;
    maker.setVersionReply({{"mode", "redirect"}, {"hops", 2}, {"version", "3.1.4"}});
    Platform::HttpRequest request;
    request.url = maker.base() + "/comTolvaneApi/composite/Data/dezizavure_version.xml";
    std::vector<long> announced;
    Platform::HttpObserver observer;
    observer.onResponse = [&](const Platform::HttpResponse& response) {
        announced.push_back(response.statusCode);
    };

    auto exchange = Platform::sendBlocking(request, observer);
    ASSERT_FALSE(exchange.error);
    EXPECT_EQ(announced, std::vector<long>{200});  // the redirections themselves are not replies
    ASSERT_TRUE(exchange.response);
    EXPECT_EQ(exchange.response->url, maker.base() + "/hops/0");
    ASSERT_TRUE(exchange.body);
    EXPECT_NE(exchange.body->find("<version>3.1.4</version>"), std::string::npos);
    EXPECT_EQ(exchange.body->find("0.0.1"), std::string::npos) << "a redirection's body leaked";
}

// An exchange for private data goes over https or not at all: an http address sends nothing.
TEST(BlockingHttpTest, AnHttpsOnlyExchangeSendsNothingOverPlainHttp) {
    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.base() + "/form";
    request.method = "POST";
    request.body = "serial=C02TESTSERIAL";
    request.httpsOnly = true;
    auto exchange = Platform::sendBlocking(request);
    ASSERT_TRUE(exchange.error);
    EXPECT_EQ(exchange.error->code, 1);  // CURLE_UNSUPPORTED_PROTOCOL
    EXPECT_TRUE(maker.state()["requests"].empty());
    EXPECT_TRUE(maker.state()["posts"].empty());
}

}  // namespace
