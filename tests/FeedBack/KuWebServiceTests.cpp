// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuWebService.h"

#include <gtest/gtest.h>

#include <atomic>

#include <sched.h>

#include "EventLoop.h"
#include "ExchangeRecorder.h"
#include "MakerService.h"
#include "MakerUrl.h"

namespace {

using Reports = std::vector<std::string>;

// Notes where its request is built, the one step a subclass may replace.
class BuildNotingService : public KuWebService {
  public:
    static std::shared_ptr<BuildNotingService> create(Settings settings = {}) {
        return std::shared_ptr<BuildNotingService>(new BuildNotingService(settings));
    }
    std::optional<Platform::HttpRequest> setUpRequest(
        std::optional<KuWebServiceError>* error) const override {
        if (EventLoop::isMainThread()) builtOnMainThread += 1;
        builds += 1;
        return KuWebService::setUpRequest(error);
    }
    mutable std::atomic<int> builds{0};
    mutable std::atomic<int> builtOnMainThread{0};

  private:
    explicit BuildNotingService(Settings settings) : KuWebService(settings) {}
};

class KuWebServiceTest : public ::testing::Test {
  protected:
    void TearDown() override { EventLoop::settle(); }

    MakerService maker;
    ExchangeRecorder recorder;
};

TEST_F(KuWebServiceTest, HandlerModeBuildsInThePoolAndCallsBackOnceOnTheMainThread) {
    auto service = BuildNotingService::create();
    service->setUrl(qurl(maker.url("/echo")));
    service->startWithHandler(recorder.block());
    std::weak_ptr<KuWebService> alive = service;
    service.reset();  // the exchange keeps the service until it has called back

    ASSERT_TRUE(recorder.waitForReports(1));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), Reports{"callback"});
    const auto& report = recorder.reports[0];
    EXPECT_TRUE(report.onMainThread);
    ASSERT_TRUE(report.response);
    EXPECT_EQ(report.response->statusCode, 200);
    EXPECT_FALSE(report.error);
    EXPECT_EQ(report.data, "echo");
    EXPECT_TRUE(alive.expired());
}

TEST_F(KuWebServiceTest, HandlerModeWithoutCallbackStillSendsTheRequest) {
    auto service = BuildNotingService::create();
    service->setUrl(qurl(maker.url("/echo")));
    service->startWithHandler(nullptr);
    EventLoop::settle();
    EXPECT_EQ(service->builds, 1);
    EXPECT_EQ(service->builtOnMainThread, 0);
    const auto requests = maker.state()["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/echo");
}

TEST_F(KuWebServiceTest, AsynchronousModeReportsEachStepOnTheMainThreadCallbackFirst) {
    auto service = KuWebService::create();
    auto delegate = recorder.delegate();
    service->setDelegate(&delegate);
    service->setWebServiceBlock(recorder.block());
    service->setUrl(qurl(maker.url("/echo")));
    ASSERT_TRUE(service->startAsynchronous());
    std::weak_ptr<KuWebService> alive = service;
    service.reset();  // the connection keeps its service until it ends

    ASSERT_TRUE(recorder.waitForReports(4));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), (Reports{"callback", "begin", "callback", "finish"}));
    EXPECT_TRUE(recorder.allOnMainThread());
    const auto& began = recorder.reports[0];
    ASSERT_TRUE(began.response);
    EXPECT_EQ(began.response->statusCode, 200);
    EXPECT_FALSE(began.error);
    EXPECT_FALSE(began.data);
    const auto& ended = recorder.reports[2];
    EXPECT_FALSE(ended.response);
    EXPECT_FALSE(ended.error);
    EXPECT_EQ(ended.data, "echo");
    EXPECT_EQ(recorder.reports[3].data, "echo");
    EXPECT_TRUE(alive.expired());
}

TEST_F(KuWebServiceTest, AsynchronousModeReportsAFailureAfterTheResponse) {
    auto service = KuWebService::create();
    auto delegate = recorder.delegate();
    service->setDelegate(&delegate);
    service->setWebServiceBlock(recorder.block());
    service->setUrl(qurl(maker.url("/cut")));  // closes the connection in the middle of the body
    ASSERT_TRUE(service->startAsynchronous());

    ASSERT_TRUE(recorder.waitForReports(4));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), (Reports{"callback", "begin", "callback", "fail"}));
    EXPECT_TRUE(recorder.allOnMainThread());
    const KuWebServiceError partialBody{kKuNetworkErrorDomain, 18, ""};
    ASSERT_TRUE(recorder.reports[2].error);
    EXPECT_EQ(recorder.reports[2].error->domain, partialBody.domain);
    EXPECT_EQ(recorder.reports[2].error->code, partialBody.code);
    EXPECT_FALSE(recorder.reports[2].data);
    EXPECT_EQ(recorder.reports[3].error, recorder.reports[2].error);
}

TEST_F(KuWebServiceTest, AsynchronousModeCallsOnlyTheDelegateOperationsItHas) {
    struct Case {
        const char* path;
        const char* answered;  // the one operation the delegate has
        Reports expected;
    };
    const Case cases[] = {
        {"/echo", "finish", {"finish"}},
        {"/cut", "fail", {"fail"}},
        {"/cut", "begin", {"begin"}},
    };
    for (const auto& c : cases) {
        ExchangeRecorder partial;
        KuWebServiceDelegate all = partial.delegate();
        KuWebServiceDelegate delegate;
        if (std::string(c.answered) == "begin") delegate.webServiceBegin = all.webServiceBegin;
        if (std::string(c.answered) == "fail") delegate.webServiceFail = all.webServiceFail;
        if (std::string(c.answered) == "finish") delegate.webServiceFinish = all.webServiceFinish;
        auto service = KuWebService::create();
        service->setDelegate(&delegate);
        service->setUrl(qurl(maker.url(c.path)));
        ASSERT_TRUE(service->startAsynchronous());
        ASSERT_TRUE(partial.waitForReports(1)) << c.path << " " << c.answered;
        EventLoop::settle();
        EXPECT_EQ(partial.sequence(), c.expected) << c.path << " " << c.answered;
    }
}

// How a running asynchronous exchange can be ended by its owner.
enum class Ending { Stop, StartAsynchronous, StartWithHandler, StartSynchronous };

class EndingTest : public KuWebServiceTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, CancelsTheRunningExchangeWhichReportsNothingMore) {
    // Longer than the test waits for the server to see the client leave: only the
    // cancellation can close the connection in time.
    auto service = KuWebService::create({std::chrono::minutes(2)});
    auto delegate = recorder.delegate();
    service->setDelegate(&delegate);
    service->setWebServiceBlock(recorder.block());
    service->setUrl(qurl(maker.url("/headers-then-silence")));
    ASSERT_TRUE(service->startAsynchronous());
    ASSERT_TRUE(recorder.waitForReports(2));  // the response is in, the body never comes
    ASSERT_EQ(recorder.sequence(), (Reports{"callback", "begin"}));

    service->setUrl(qurl(maker.url("/echo")));
    Reports expected{"callback", "begin"};
    switch (GetParam()) {
        case Ending::Stop:
            service->stop();
            break;
        case Ending::StartAsynchronous:
            ASSERT_TRUE(service->startAsynchronous());
            expected.insert(expected.end(), {"callback", "begin", "callback", "finish"});
            break;
        case Ending::StartWithHandler:
            service->startWithHandler(recorder.block());
            expected.push_back("callback");
            break;
        case Ending::StartSynchronous:
            EXPECT_EQ(service->startSynchronous(), "echo");
            break;
    }
    EXPECT_TRUE(maker.awaitDisconnects(1));
    ASSERT_TRUE(recorder.waitForReports(expected.size()));
    EventLoop::settle();
    EXPECT_EQ(recorder.sequence(), expected);
    for (const auto& report : recorder.reports) EXPECT_FALSE(report.error);
}

void PrintTo(Ending ending, std::ostream* os) {
    const char* names[] = {"Stop", "StartAsynchronous", "StartWithHandler", "StartSynchronous"};
    *os << names[static_cast<int>(ending)];
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest,
                         ::testing::Values(Ending::Stop, Ending::StartAsynchronous,
                                           Ending::StartWithHandler, Ending::StartSynchronous),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

class BodyTest : public KuWebServiceTest,
                 public ::testing::WithParamInterface<std::pair<const char*, long>> {
  protected:
    std::shared_ptr<KuWebService> service = KuWebService::create();
    KuWebServiceDelegate delegate = recorder.delegate();
    void SetUp() override {
        service->setUrl(qurl(maker.url(GetParam().first)));
        service->setDelegate(&delegate);
    }
    std::string expectedBody() const {
        return GetParam().second == 200 ? "echo" : "<h1>Not Found</h1>";
    }
};

// The HTTP status is never examined: a 404 page is a body like any other.
TEST_P(BodyTest, HandlerModeDeliversTheBodyWithTheResponse) {
    service->startWithHandler(recorder.block());
    ASSERT_TRUE(recorder.waitForReports(1));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), Reports{"callback"});
    ASSERT_TRUE(recorder.reports[0].response);
    EXPECT_EQ(recorder.reports[0].response->statusCode, GetParam().second);
    EXPECT_FALSE(recorder.reports[0].error);
    EXPECT_NE(recorder.reports[0].data.value_or("").find(expectedBody()), std::string::npos);
}

TEST_P(BodyTest, AsynchronousModeFinishesWithTheBody) {
    service->setWebServiceBlock(recorder.block());
    ASSERT_TRUE(service->startAsynchronous());
    ASSERT_TRUE(recorder.waitForReports(4));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), (Reports{"callback", "begin", "callback", "finish"}));
    EXPECT_EQ(recorder.reports[0].response->statusCode, GetParam().second);
    EXPECT_NE(recorder.reports[3].data.value_or("").find(expectedBody()), std::string::npos);
}

TEST_P(BodyTest, SynchronousModeReturnsTheBodyAndTellsNobody) {
    service->setWebServiceBlock(recorder.block());
    auto body = service->startSynchronous();
    ASSERT_TRUE(body);
    EXPECT_NE(body->find(expectedBody()), std::string::npos);
    EventLoop::settle();
    EXPECT_TRUE(recorder.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, BodyTest,
                         ::testing::Values(std::make_pair("/echo", 200L),
                                           std::make_pair("/page-missing", 404L)),
                         [](const auto& info) {
                             return "Status" + std::to_string(info.param.second);
                         });

struct BadUrlCase {
    const char* name;
    QUrl url;
    KuWebServiceError error;
    friend void PrintTo(const BadUrlCase& c, std::ostream* os) { *os << c.name; }
};

class BadUrlTest : public KuWebServiceTest, public ::testing::WithParamInterface<BadUrlCase> {
  protected:
    std::shared_ptr<KuWebService> service = KuWebService::create();
    KuWebServiceDelegate delegate = recorder.delegate();
    void SetUp() override {
        service->setUrl(GetParam().url);
        service->setDelegate(&delegate);
        service->setWebServiceBlock(recorder.block());
    }
};

TEST_P(BadUrlTest, HandlerModeCallsBackOnceOnTheMainThreadWithTheError) {
    service->startWithHandler(recorder.block());
    ASSERT_TRUE(recorder.waitForReports(1));
    EventLoop::settle();
    ASSERT_EQ(recorder.sequence(), Reports{"callback"});
    const auto& report = recorder.reports[0];
    EXPECT_TRUE(report.onMainThread);
    EXPECT_FALSE(report.response);
    EXPECT_EQ(report.error, GetParam().error);
    EXPECT_FALSE(report.data);
}

TEST_P(BadUrlTest, AsynchronousModeReportsTheErrorBeforeReturningFalse) {
    EXPECT_FALSE(service->startAsynchronous());
    ASSERT_EQ(recorder.sequence(), (Reports{"callback", "fail"}));
    EXPECT_EQ(recorder.reports[0].error, GetParam().error);
    EXPECT_FALSE(recorder.reports[0].response);
    EXPECT_FALSE(recorder.reports[0].data);
    EXPECT_EQ(recorder.reports[1].error, GetParam().error);
    EventLoop::settle();
    EXPECT_EQ(recorder.reports.size(), 2u);
}

TEST_P(BadUrlTest, SynchronousModeReturnsNothingAndTellsNobody) {
    EXPECT_EQ(service->startSynchronous(), std::nullopt);
    std::optional<KuWebServiceError> error;
    EXPECT_EQ(service->setUpRequest(&error), std::nullopt);
    EXPECT_EQ(error, GetParam().error);
    EventLoop::settle();
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_TRUE(maker.state()["requests"].empty());
}

INSTANTIATE_TEST_SUITE_P(
    Urls, BadUrlTest,
    ::testing::Values(
        BadUrlCase{"Empty", QUrl(), {"URL Can not be nil!", 100, ""}},
        BadUrlCase{"NotHttp", QUrl("ftp://127.0.0.1/file"), {"URL Request Create Error!", 101, ""}},
        BadUrlCase{"Relative", QUrl("echo"), {"URL Request Create Error!", 101, ""}},
        BadUrlCase{"NoHost", QUrl("http:///echo"), {"URL Request Create Error!", 101, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KuWebServiceTest, TimeOutEndsAnExchangeThatGetsNoReply) {
    auto service = KuWebService::create({std::chrono::seconds(1)});
    service->setUrl(qurl(maker.url("/silent")));
    service->startWithHandler(recorder.block());
    ASSERT_TRUE(recorder.waitForReports(1));
    EventLoop::settle();
    ASSERT_EQ(recorder.reports.size(), 1u);
    const auto& report = recorder.reports[0];
    EXPECT_TRUE(report.onMainThread);
    ASSERT_TRUE(report.error);
    EXPECT_EQ(report.error->domain, kKuNetworkErrorDomain);
    EXPECT_EQ(report.error->code, 28);  // CURLE_OPERATION_TIMEDOUT
    EXPECT_FALSE(report.data);
    EXPECT_TRUE(maker.awaitDisconnects(1));
}

TEST(KuWebServiceRequestTest, TheProductionTimeOutIsFifteenSeconds) {
    auto service = KuWebService::create();
    service->setUrl(QUrl("http://127.0.0.1:9/x"));
    auto request = service->setUpRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->timeout, std::chrono::seconds(15));
    EXPECT_EQ(request->url, "http://127.0.0.1:9/x");
}

// Exchanges are independent: none waits for a thread that another one holds, also when the
// process may use a single core. Each request to the gate is held until all three wait there
// together, so the three only get "open" when they overlap.
TEST_F(KuWebServiceTest, HandlerExchangesNeverQueueBehindEachOther) {
    for (bool oneCore : {false, true}) {
        SCOPED_TRACE(oneCore ? "pinned to one core" : "all cores");
        MakerService gate;
        cpu_set_t before;
        CPU_ZERO(&before);
        ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
        if (oneCore) {
            cpu_set_t single;
            CPU_ZERO(&single);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &before)) {
                    CPU_SET(cpu, &single);
                    break;
                }
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
        }
        ExchangeRecorder gated;
        for (int i = 0; i < 3; ++i) {
            auto service = KuWebService::create({std::chrono::seconds(60)});
            service->setUrl(qurl(gate.url("/gate/3")));
            service->startWithHandler(gated.block());
        }
        const bool allReported = gated.waitForReports(3);
        sched_setaffinity(0, sizeof before, &before);
        ASSERT_TRUE(allReported);
        EventLoop::settle();
        for (const auto& report : gated.reports) {
            EXPECT_FALSE(report.error);
            EXPECT_EQ(report.data, "open");
        }
    }
}

}  // namespace
