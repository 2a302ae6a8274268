#include "Platform/BlockingHttp.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
