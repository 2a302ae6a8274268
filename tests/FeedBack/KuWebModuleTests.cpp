// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebModuleLoader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "EventLoop.h"
#include "ExchangeRecorder.h"
#include "FeedBack/KuFeedBackDocument.h"
#include "FeedBack/KuFeedBackManager.h"
#include "FeedBack/KuWebService/KuWebService.h"
#include "MakerService.h"
#include "MakerUrl.h"
#include "Platform/FileDescriptor.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;

struct UnusableModule {
    const char* what;
    // Puts the file in the tree and returns its path.
    std::function<std::string(const TestSupport::TempTree&)> make;
    const char* reason;
};

std::string copyOfTheModule(const TestSupport::TempTree& tree, fs::perms perms) {
    const fs::path copy = tree.path() / "copy.so";
    fs::copy_file(DEZI_WEB_MODULE_FILE, copy);
    fs::permissions(copy, perms);
    return copy.string();
}

std::vector<UnusableModule> unusableModules() {
    using Tree = const TestSupport::TempTree&;
    return {
        {"a missing file", [](Tree tree) { return (tree.path() / "absent.so").string(); },
         "cannot be opened"},
        {"a folder",
         [](Tree tree) {
             fs::create_directory(tree.path() / "folder.so");
             return (tree.path() / "folder.so").string();
         },
         "is not a regular file"},
        {"a FIFO nobody writes to",
         [](Tree tree) {
             const fs::path fifo = tree.path() / "fifo.so";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
             return fifo.string();
         },
         "is not a regular file"},
        {"a link to a device",
         [](Tree tree) {
             fs::create_symlink("/dev/zero", tree.path() / "device.so");
             return (tree.path() / "device.so").string();
         },
         "is not a regular file"},
        {"a text file", [](Tree tree) { return tree.write("text.so", "not a shared object\n"); },
         "cannot be loaded"},
        {"the real module made writable by any user",
         [](Tree tree) {
             return copyOfTheModule(tree, fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::others_read | fs::perms::others_write);
         },
         "may be changed by any user"},
        {"a shared object without the table",
         [](Tree) { return std::string(DEZI_STUB_WITHOUT_TABLE_FILE); }, "has no table of entries"},
        {"a table of another layout", [](Tree) { return std::string(DEZI_STUB_OTHER_LAYOUT_FILE); },
         "belongs to another build of DeziZavure"},
    };
}

// A module the app cannot use is refused with its reason, and every entry then fails as a value:
// the exchange with the code the window words, the documents with none. Nothing is sent.
TEST(KuWebModuleTest, AnUnusableModuleIsRefusedAndEveryEntryFails) {
    MakerService maker;
    // The module stays loaded, as the app's own does, and is asked for again while the number it
    // was first opened at is held, so the loader knows it by a second descriptor number too: the
    // one each file below is then opened at. None of them may be taken for it.
    const KuWebModule loaded(DEZI_WEB_MODULE_FILE);
    ASSERT_FALSE(loaded.failure()) << *loaded.failure();
    const Platform::FileDescriptor holder(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const KuWebModule again(DEZI_WEB_MODULE_FILE);
    ASSERT_FALSE(again.failure()) << *again.failure();
    for (const auto& unusable : unusableModules()) {
        SCOPED_TRACE(unusable.what);
        TestSupport::TempTree tree;
        const std::string path = unusable.make(tree);
        const KuWebModule module(path);
        ASSERT_TRUE(module.failure());
        EXPECT_NE(module.failure()->find(path), std::string::npos) << *module.failure();
        EXPECT_NE(module.failure()->find(unusable.reason), std::string::npos) << *module.failure();

        Platform::HttpRequest request;
        request.url = maker.url("/echo");
        const Platform::HttpExchange exchange = module.sendBlocking(request);
        ASSERT_TRUE(exchange.error);
        EXPECT_FALSE(exchange.response);
        EXPECT_FALSE(exchange.body);
        const KuWebServiceError error = KuWebServiceError::fromNetwork(*exchange.error);
        EXPECT_EQ(error, KuWebServiceError::webModuleMissing(*module.failure()));
        EXPECT_EQ(error.code, kKuWebModuleMissingCode);

        EXPECT_FALSE(module.renderFeedBackDocument(std::nullopt, {{"mail", "a@example.com"}}));
        EXPECT_FALSE(module.readReply("<root><version>1.2</version></root>"));
    }
    EXPECT_TRUE(maker.state()["requests"].empty());
}

// The module of this build serves every entry as the web client linked in does.
TEST(KuWebModuleTest, TheBuiltModuleServesEveryEntry) {
    const KuWebModule module(DEZI_WEB_MODULE_FILE);
    ASSERT_FALSE(module.failure()) << *module.failure();

    const KuThreatFiles files{{"OSX/Olyx.A", {"/Library/a b", "/Users/x/<y>"}}};
    const KuFeedBackFields fields{{"mail", "a@example.com"}, {"feedback", "ü & <ok>"}};
    EXPECT_EQ(module.renderFeedBackDocument(files, fields),
              KuFeedBackDocument::render(files, fields));
    const auto reply = module.readReply("<root><status>1</status><version>1.2</version></root>");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->version, "1.2");
    EXPECT_EQ(reply->status, "1");

    MakerService maker;
    Platform::HttpRequest request;
    request.url = maker.url("/echo");
    const Platform::HttpExchange exchange = module.sendBlocking(request);
    ASSERT_FALSE(exchange.error) << exchange.error->message;
    EXPECT_EQ(exchange.body, "echo");
}

// Through the window's layer, in each way it makes a request, a missing module is told as the
// failure of that request on the main thread, and the service hears nothing.
TEST(KuWebModuleTest, AMissingModuleFailsEachRequestOfTheWindowOnTheMainThread) {
    TestSupport::TempTree tree;
    const KuWebModule missing((tree.path() / "absent.so").string());
    MakerService maker;
    const KuWebServiceError expected = KuWebServiceError::webModuleMissing(*missing.failure());

    ExchangeRecorder recorder;
    auto service = KuWebService::create({.webModule = &missing});
    service->setUrl(qurl(maker.url("/echo")));
    service->setWebServiceBlock(recorder.block());
    ASSERT_TRUE(service->startAsynchronous());
    ASSERT_TRUE(recorder.waitForReports(1));
    EXPECT_EQ(recorder.reports[0].error, expected);
    EXPECT_TRUE(recorder.allOnMainThread());
    EXPECT_FALSE(service->startSynchronous());

    KuFeedBackManager::Settings settings;
    settings.serviceBase = maker.base();
    settings.systemInfo.factsRoot = tree.path().string();
    settings.allowPlainHttpFeedback = true;
    settings.webModule = &missing;
    const KuFeedBackManager manager(settings);
    std::vector<std::optional<KuWebServiceError>> errors;
    const auto handler = [&errors](const std::optional<KuFeedBackReply>&,
                                   const std::optional<KuWebServiceError>& error, bool finished) {
        EXPECT_TRUE(EventLoop::isMainThread());
        EXPECT_FALSE(finished);
        errors.push_back(error);
    };
    manager.versionCheckWithCompletionHandler(handler);
    KuFeedBackInfo info;
    info.mail = "a@example.com";
    manager.feedBackWithInfo(info, handler);
    ASSERT_TRUE(EventLoop::runUntil([&] { return errors.size() >= 2; }));
    EventLoop::settle();
    EXPECT_EQ(errors, (std::vector<std::optional<KuWebServiceError>>{expected, expected}));
    EXPECT_TRUE(maker.state()["requests"].empty());
    EXPECT_TRUE(maker.state()["posts"].empty());
}

}  // namespace
