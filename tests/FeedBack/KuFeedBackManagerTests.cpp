// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuFeedBackManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "EventLoop.h"
#include "MakerService.h"
#include "Platform/BlockingHttp.h"
#include "ShortVersion.h"
#include "TempTree.h"

namespace {

using namespace std::string_literals;

KuSystemInfo::BufferFactReader fixedFact(std::optional<std::string> value) {
    return [value](const std::string&, char* buffer, int32_t size) -> int32_t {
        if (!value || static_cast<int32_t>(value->size()) >= size) return -1;
        std::memcpy(buffer, value->c_str(), value->size() + 1);
        return 0;
    };
}

// Everything a handler was called with.
struct HandlerCall {
    std::optional<KuFeedBackReply> reply;
    std::optional<KuWebServiceError> error;
    bool finished = false;
    bool onMainThread = false;
};

class KuFeedBackManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { tree.write("etc/os-release", "NAME=\"Mac\"\nVERSION_ID=\"10.7.3\"\n"); }
    void TearDown() override { EventLoop::settle(); }

    KuFeedBackManager manager(std::optional<std::string> serial = "C02TESTSERIAL",
                              std::optional<std::string> model = "MacBookPro8,1",
                              std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        KuFeedBackManager::Settings settings;
        settings.serviceBase = maker.base() + "/";
        settings.systemInfo.factsRoot = tree.path().string();
        settings.systemInfo.serialReader = fixedFact(serial);
        settings.systemInfo.modelReader = fixedFact(model);
        settings.timeout = timeout;
        settings.allowPlainHttpFeedback = true;  // the stand-in speaks plain http
        return KuFeedBackManager(settings);
    }

    KuFeedBackManager::CompletionHandler handler() {
        return [this](const std::optional<KuFeedBackReply>& reply,
                      const std::optional<KuWebServiceError>& error, bool finished) {
            calls.push_back({reply, error, finished, EventLoop::isMainThread()});
        };
    }

    // The one handler call of an exchange, once nothing more can come.
    HandlerCall onlyCall() {
        EXPECT_TRUE(EventLoop::runUntil([&] { return !calls.empty(); }));
        EventLoop::settle();
        EXPECT_EQ(calls.size(), 1u);
        if (calls.empty()) return {};
        EXPECT_TRUE(calls[0].onMainThread);
        return calls[0];
    }

    // The text parts of the one feedback the stand-in service received, by name.
    std::map<std::string, std::string> receivedForm() {
        const auto posts = maker.state()["posts"];
        EXPECT_EQ(posts.size(), 1u);
        std::map<std::string, std::string> form;
        if (posts.empty()) return form;
        EXPECT_EQ(posts[0]["path"], KuFeedBackManager::kFeedBackPath);
        for (const auto& part : posts[0]["parts"]) {
            form[part["name"].get<std::string>()] = part.value("text", "(not UTF-8)");
        }
        return form;
    }

    TestSupport::TempTree tree;
    MakerService maker;
    std::vector<HandlerCall> calls;
};

TEST_F(KuFeedBackManagerTest, FeedBackArrivesWithEveryFieldAndTheDocument) {
    KuFeedBackInfo info;
    info.mail = "a&b<c@example.com";
    info.feedback = "It found <two> & removed them ]]>\nthanks\x07!";
    info.files = KuThreatFiles{
        {"OSX/Flashback", {"/Users/a/Library/a&b.dylib", "/Users/a/.x/lib<1>.so"}},
        {"OSX/Olyx.A", {"/Library/LaunchAgents/www.google.com.tstart.plist"}},
        {"OSX/MacKontrol.A", {}},
    };
    manager().feedBackWithInfo(info, handler());

    const HandlerCall call = onlyCall();
    EXPECT_TRUE(call.finished);
    EXPECT_FALSE(call.error);
    EXPECT_EQ(call.reply, (KuFeedBackReply{"1", "received", std::nullopt}));

    const std::string version = Platform::kShortVersion;
    const std::map<std::string, std::string> expected{
        {"seria_number", "C02TESTSERIAL"},
        {"os_version", "10.7.3"},
        {"mode_name", "MacBookPro8,1"},
        {"system_language", "pt-BR"},
        {"mail", "a&b<c@example.com"},
        // The form part carries the message as typed; only the document must drop the bell.
        {"feedback", "It found <two> & removed them ]]>\nthanks\x07!"},
        {"tool_version", version},
        {"xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><files><OSX/Flashback>"
         "<filePath>/Users/a/Library/a&amp;b.dylib</filePath>"
         "<filePath>/Users/a/.x/lib&lt;1&gt;.so</filePath></OSX/Flashback><OSX/Olyx.A>"
         "<filePath>/Library/LaunchAgents/www.google.com.tstart.plist</filePath></OSX/Olyx.A>"
         "</files><seria_number>C02TESTSERIAL</seria_number><os_version>10.7.3</os_version>"
         "<mode_name>MacBookPro8,1</mode_name><system_language>pt-BR</system_language>"
         "<mail>a&amp;b&lt;c@example.com</mail>"
         "<feedback>It found &lt;two&gt; &amp; removed them ]]&gt;\nthanks!</feedback>"
         "<tool_version>" +
             version + "</tool_version></root>\n"},
    };
    EXPECT_EQ(receivedForm(), expected);
}

TEST_F(KuFeedBackManagerTest, MissingFactsAndInfoAreLeftOutAndTheFeedBackIsSentAllTheSame) {
    KuFeedBackInfo info;
    info.files = KuThreatFiles{{"OSX/Olyx.C", {}}};
    manager(std::nullopt, std::nullopt).feedBackWithInfo(info, handler());

    const HandlerCall call = onlyCall();
    EXPECT_TRUE(call.finished);
    const std::string version = Platform::kShortVersion;
    const std::map<std::string, std::string> expected{
        {"os_version", "10.7.3"},
        {"system_language", "pt-BR"},
        {"tool_version", version},
        {"xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><files/>"
         "<os_version>10.7.3</os_version><system_language>pt-BR</system_language>"
         "<tool_version>" +
             version + "</tool_version></root>\n"},
    };
    EXPECT_EQ(receivedForm(), expected);
}

struct VersionCase {
    const char* name;
    nlohmann::json versionReply;  // what the stand-in answers
    std::optional<KuFeedBackReply> reply;
    bool finished;
    std::optional<int> errorCode = std::nullopt;  // the libcurl code, where it matters
    size_t requests = 1;                          // redirections add to the first one
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
};

class VersionCheckTest : public KuFeedBackManagerTest,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, HandlerGetsTheReplyOnceOnTheMainThread) {
    maker.setVersionReply(GetParam().versionReply);
    manager().versionCheckWithCompletionHandler(handler());
    const HandlerCall call = onlyCall();
    EXPECT_EQ(call.finished, GetParam().finished);
    EXPECT_EQ(call.reply, GetParam().reply);
    if (GetParam().finished) {
        EXPECT_FALSE(call.error);
    } else {
        ASSERT_TRUE(call.error);
        EXPECT_EQ(call.error->domain, kKuNetworkErrorDomain);
        if (GetParam().errorCode) {
            EXPECT_EQ(call.error->code, *GetParam().errorCode);
        }
    }
    const auto requests = maker.state()["requests"];
    ASSERT_EQ(requests.size(), GetParam().requests);
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["path"], KuFeedBackManager::kVersionPath);
}

KuFeedBackReply published(const char* version) { return KuFeedBackReply{"0", "ok", version}; }

INSTANTIATE_TEST_SUITE_P(
    Replies, VersionCheckTest,
    ::testing::Values(
        VersionCase{
            "Published", {{"mode", "document"}, {"version", "1.0.3"}}, published("1.0.3"), true},
        VersionCase{"OnlyVersion",
                    {{"mode", "raw"}, {"body", "<root><version>1.0.3</version></root>"}},
                    KuFeedBackReply{std::nullopt, std::nullopt, "1.0.3"},
                    true},
        VersionCase{
            "TwoVersions",
            {{"mode", "raw"}, {"body", "<r><version>2.0</version><version>3.0</version></r>"}},
            KuFeedBackReply{std::nullopt, std::nullopt, "2.0"},
            true},
        VersionCase{"HtmlPageWith404", {{"mode", "not-found"}}, KuFeedBackReply{}, true},
        VersionCase{"NotUtf8", {{"mode", "not-utf8"}}, std::nullopt, true},
        VersionCase{"ClosedMidBody", {{"mode", "cut"}}, std::nullopt, false},
        // Hostile replies: anyone on the path of a plain-HTTP exchange can send them.
        VersionCase{"GibibyteAnnounced",
                    {{"mode", "huge"}, {"size", 1 << 30}, {"declared", true}},
                    std::nullopt,
                    false,
                    Platform::kHttpReplyTooLargeCode},
        VersionCase{"GibibyteChunked",
                    {{"mode", "huge"}, {"size", 1 << 30}, {"declared", false}},
                    std::nullopt,
                    false,
                    Platform::kHttpReplyTooLargeCode},
        VersionCase{"JustUnderTheBound",
                    {{"mode", "huge"}, {"size", Platform::kDefaultMaxReplyBytes}},
                    KuFeedBackReply{std::nullopt, std::nullopt, "2.0.0"},
                    true},
        VersionCase{"FiveRedirections",
                    {{"mode", "redirect"}, {"hops", 5}, {"version", "9.9.9"}},
                    published("9.9.9"),
                    true,
                    std::nullopt,
                    6},
        VersionCase{"PermanentRedirection",
                    {{"mode", "redirect"}, {"hops", 1}, {"status", 301}, {"version", "9.9.9"}},
                    published("9.9.9"),
                    true,
                    std::nullopt,
                    2},
        VersionCase{"SixRedirections",
                    {{"mode", "redirect"}, {"hops", 6}, {"version", "9.9.9"}},
                    std::nullopt,
                    false,
                    47,  // CURLE_TOO_MANY_REDIRECTS
                    6},
        VersionCase{"RedirectionToAnotherScheme",
                    {{"mode", "redirect"}, {"location", "ftp://127.0.0.1/version.xml"}},
                    std::nullopt,
                    false,
                    1},  // CURLE_UNSUPPORTED_PROTOCOL
        VersionCase{"ResetMidBody", {{"mode", "reset"}}, std::nullopt, false},
        VersionCase{"BadChunking", {{"mode", "bad-chunking"}}, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KuFeedBackManagerTest, VersionCheckTimesOutWithoutAReply) {
    // Silence, and a reply that keeps dripping in: the time-out covers the whole exchange.
    for (const char* mode : {"silent", "drip"}) {
        SCOPED_TRACE(mode);
        calls.clear();
        maker.setVersionReply({{"mode", mode}});
        manager("S", "M", std::chrono::seconds(1)).versionCheckWithCompletionHandler(handler());
        const HandlerCall call = onlyCall();
        EXPECT_FALSE(call.finished);
        EXPECT_FALSE(call.reply);
        ASSERT_TRUE(call.error);
        EXPECT_EQ(call.error->code, 28);  // CURLE_OPERATION_TIMEDOUT
    }
}

TEST(KuFeedBackManagerLanguageTest, TheCAndPosixLocalesNameNoLanguage) {
    struct Case {
        QStringList uiLanguages;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {{"de-AT", "de"}, "de-AT"},
        {{"C"}, std::nullopt},
        {{"POSIX"}, std::nullopt},
        {{"C.UTF-8"}, std::nullopt},
        {{"C", "pt-BR"}, "pt-BR"},
        {{}, std::nullopt},
        {{""}, std::nullopt},
        {{"Ca"}, "Ca"},  // a real language name that merely begins with C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uiLanguages.join(",").toStdString());
        EXPECT_EQ(KuFeedBackManager::preferredLanguage(c.uiLanguages), c.language);
    }
}

// A loopback port that nothing listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(KuFeedBackManagerTest, WithTheServiceUnreachableEachHandlerIsCalledOnceWithTheError) {
    KuFeedBackManager::Settings settings;
    settings.serviceBase = "http://127.0.0.1:" + std::to_string(closedPort());
    settings.systemInfo.factsRoot = tree.path().string();
    settings.allowPlainHttpFeedback = true;
    const KuFeedBackManager unreachable(settings);
    unreachable.versionCheckWithCompletionHandler(handler());
    unreachable.feedBackWithInfo({}, handler());
    ASSERT_TRUE(EventLoop::runUntil([&] { return calls.size() >= 2; }));
    EventLoop::settle();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_TRUE(call.onMainThread);
        EXPECT_FALSE(call.finished);
        EXPECT_FALSE(call.reply);
        ASSERT_TRUE(call.error);
        EXPECT_EQ(call.error->code, 7);  // CURLE_COULDNT_CONNECT
    }
}

// A feedback carries an address, a serial number and paths: unless a test says otherwise it goes
// over https alone, while the version check may still use plain http.
TEST_F(KuFeedBackManagerTest, AFeedbackIsNeverPostedOverPlainHttpByDefault) {
    EXPECT_TRUE(KuFeedBackManager::Settings().serviceBase.starts_with("https://"));
    maker.setVersionReply({{"mode", "document"}, {"version", "1.0.3"}});
    KuFeedBackManager::Settings settings;
    settings.serviceBase = maker.base();
    settings.systemInfo.factsRoot = tree.path().string();
    const KuFeedBackManager plain(settings);
    KuFeedBackInfo info;
    info.mail = "a@example.com";
    plain.feedBackWithInfo(info, handler());
    ASSERT_TRUE(EventLoop::runUntil([&] { return calls.size() >= 1; }));
    plain.versionCheckWithCompletionHandler(handler());
    ASSERT_TRUE(EventLoop::runUntil([&] { return calls.size() >= 2; }));
    EventLoop::settle();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].finished);
    EXPECT_TRUE(calls[0].onMainThread);
    EXPECT_EQ(calls[0].error, KuWebServiceError::notEncrypted());
    EXPECT_TRUE(calls[1].finished);
    ASSERT_TRUE(calls[1].reply);
    EXPECT_EQ(calls[1].reply->version, "1.0.3");
    EXPECT_TRUE(maker.state()["posts"].empty()) << "the feedback went out in the clear";
}

TEST(KuFeedBackManagerSharedTest, OneManagerForTheProcess) {
    EXPECT_EQ(&KuFeedBackManager::sharedManager(), &KuFeedBackManager::sharedManager());
}

}  // namespace
