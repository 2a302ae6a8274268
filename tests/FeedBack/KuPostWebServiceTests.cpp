// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuPostWebService.h"

#include <QByteArray>
#include <QVariantList>

#include <memory>
#include <regex>
#include <vector>

#include <gtest/gtest.h>

#include "EventLoop.h"
#include "ExchangeRecorder.h"
#include "MakerService.h"
#include "MakerUrl.h"
#include "TempTree.h"

namespace {

using namespace std::string_literals;

const std::string kBoundary = "test-boundary";
const std::string kOpen = "--" + kBoundary + "\r\n";
const std::string kClose = "--" + kBoundary + "--\r\n";

// Gives the boundaries in turn.
KuPostWebService::BoundarySource boundaries(std::vector<std::string> given) {
    auto next = std::make_shared<std::size_t>(0);
    return [given = std::move(given), next] { return given.at((*next)++); };
}

std::string bodyOf(const QVariantMap& fields) {
    return KuPostWebService::generateFormData(fields, boundaries({kBoundary})).body;
}

std::string disposition(const std::string& name) {
    return "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
}

struct FormCase {
    const char* name;
    QVariantMap fields;
    std::string body;
    friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class GenerateFormDataTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(GenerateFormDataTest, LaysOutEachPartByteForByte) {
    EXPECT_EQ(bodyOf(GetParam().fields), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GenerateFormDataTest,
    ::testing::Values(
        FormCase{"NoFields", {}, kClose},
        FormCase{"Text", {{"mail", "m"}}, kOpen + disposition("mail") + "m\r\n" + kClose},
        FormCase{"NonAsciiText",
                 {{"feedback", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                 "e \xE2\x82\xAC")}},
                 kOpen + disposition("feedback") +
                     "Gr\xC3\xBC\xC3\x9F"
                     "e \xE2\x82\xAC\r\n" +
                     kClose},
        FormCase{"Numbers",
                 {{"a", 42}, {"b", 1.5}, {"c", true}, {"d", -7LL}},
                 kOpen + disposition("a") + "42\r\n" + kOpen + disposition("b") + "1.5\r\n" +
                     kOpen + disposition("c") + "1\r\n" + kOpen + disposition("d") + "-7\r\n" +
                     kClose},
        FormCase{"DataAsItIs",
                 {{"blob", QByteArray("\0\xFF\r\n--x"s.data(), 7)}},
                 kOpen + disposition("blob") + "\0\xFF\r\n--x\r\n"s + kClose},
        // Neither headers nor content for values of other kinds.
        FormCase{"OtherKinds",
                 {{"list", QVariantList{"a", "b"}},
                  {"map", QVariantMap{{"k", "v"}}},
                  {"web", QUrl("http://example.com/a.log")}},
                 kOpen + "\r\n" + kOpen + "\r\n" + kOpen + "\r\n" + kClose},
        // Names go in as they are.
        FormCase{"NameNotEscaped",
                 {{"a\"b", "v"}},
                 kOpen + "Content-Disposition: form-data; name=\"a\"b\"\r\n\r\nv\r\n" + kClose}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenerateFormDataFileTest, AFileUrlUploadsTheWholeFileUnderItsName) {
    TestSupport::TempTree tree;
    const std::string content = "line\r\n\0\xFF binary"s;
    const std::string path = tree.write("logs/a.log", content);
    const std::string headers =
        "Content-Disposition: form-data; name=\"log\"; filename=\"a.log\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n";
    QVariantMap fields{{"log", QUrl::fromLocalFile(QString::fromStdString(path))}};
    EXPECT_EQ(bodyOf(fields), kOpen + headers + content + "\r\n" + kClose);

    // A file that cannot be read keeps its headers and gives no bytes.
    fields["log"] = QUrl::fromLocalFile(QString::fromStdString(tree / "logs/gone/a.log"));
    EXPECT_EQ(bodyOf(fields), kOpen + headers + "\r\n" + kClose);
}

std::optional<std::string> header(const Platform::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// No content can end its part or forge another: a boundary that any part holds, in its content
// or its headers, is never used.
TEST(GenerateFormDataBoundaryTest, ABoundaryThatAPartHoldsIsDrawnAgain) {
    TestSupport::TempTree tree;
    const std::string file = tree.write("a.log", "log\r\n--taken-in-file--\r\n");
    const QVariantMap fields{
        {"text", "x\r\n--taken-in-text\r\nContent-Disposition: form-data; name=\"forged\""},
        {"taken-in-name", "v"},
        {"data", QByteArray("taken-in-data")},
        {"log", QUrl::fromLocalFile(QString::fromStdString(file))},
    };
    const KuFormData form = KuPostWebService::generateFormData(
        fields, boundaries({"taken-in-text", "taken-in-name", "taken-in-data", "", "taken-in-file",
                            "free"}));
    EXPECT_EQ(form.boundary, "free");
    EXPECT_TRUE(form.body.starts_with("--free\r\n")) << form.body;
    EXPECT_TRUE(form.body.ends_with("\r\n--free--\r\n")) << form.body;
}

TEST(KuPostWebServiceRequestTest, PostsTheBodyWithANewBoundaryItsTypeAndLengthInBytes) {
    auto service = KuPostWebService::create();
    service->setUrl(QUrl("http://127.0.0.1:9/form"));
    std::optional<KuWebServiceError> error = KuWebServiceError::urlMissing();
    auto empty = service->setUpRequest(&error);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(error);
    EXPECT_EQ(empty->method, "POST");
    const std::regex random("multipart/form-data; boundary=(DeziZavure-[0-9a-f]{32})");
    std::smatch match;
    const std::string type = header(*empty, "Content-Type").value_or("");
    ASSERT_TRUE(std::regex_match(type, match, random)) << type;
    const std::string boundary = match[1];
    EXPECT_EQ(empty->body, "--" + boundary + "--\r\n");
    EXPECT_EQ(header(*empty, "Content-Length"), "49");
    EXPECT_EQ(empty->timeout, std::chrono::seconds(15));

    service->setPostDic({{"m", QString::fromUtf8("\xC3\xBC")}});  // one character, two bytes
    auto request = service->setUpRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(header(*request, "Content-Length"), std::to_string(47 + 44 + 2 + 2 + 49));
    EXPECT_EQ(header(*request, "Content-Length"), std::to_string(request->body.size()));
    EXPECT_NE(header(*request, "Content-Type"), type) << "a boundary was used twice";

    service->setUrl(QUrl());
    EXPECT_EQ(service->setUpRequest(&error), std::nullopt);
    EXPECT_EQ(error, KuWebServiceError::urlMissing());
}

TEST(KuPostWebServiceRequestTest, AnHttpsOnlyServiceRefusesAPlainHttpAddress) {
    auto service =
        KuPostWebService::create({.timeout = std::chrono::seconds(15), .httpsOnly = true});
    service->setUrl(QUrl("http://127.0.0.1:9/form"));
    std::optional<KuWebServiceError> error;
    EXPECT_EQ(service->setUpRequest(&error), std::nullopt);
    EXPECT_EQ(error, KuWebServiceError::notEncrypted());
    service->setUrl(QUrl("https://127.0.0.1:9/form"));
    auto request = service->setUpRequest(&error);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->httpsOnly);
}

enum class Mode { Handler, Asynchronous, Synchronous };

class PostRoundTripTest : public ::testing::TestWithParam<Mode> {
  protected:
    void TearDown() override { EventLoop::settle(); }

    void runToTheEnd(KuWebService& service) {
        switch (GetParam()) {
            case Mode::Handler:
                service.startWithHandler(recorder.block());
                ASSERT_TRUE(recorder.waitForReports(1));
                break;
            case Mode::Asynchronous:
                service.setWebServiceBlock(recorder.block());
                ASSERT_TRUE(service.startAsynchronous());
                ASSERT_TRUE(recorder.waitForReports(2));
                break;
            case Mode::Synchronous:
                ASSERT_TRUE(service.startSynchronous());
                break;
        }
        EventLoop::settle();
        for (const auto& report : recorder.reports) EXPECT_FALSE(report.error);
    }

    MakerService maker;
    ExchangeRecorder recorder;
    TestSupport::TempTree tree;
};

// An independent multipart reader (Python's email parser, in the stand-in service) reads back
// every part as it was given, in every mode.
TEST_P(PostRoundTripTest, AnIndependentReaderGetsEveryPartBack) {
    const std::string fileContent = "log \0\xFF\r\n--_insert"s;
    const std::string path = tree.write("a.log", fileContent);
    auto service = KuPostWebService::create();
    service->setUrl(qurl(maker.url("/form")));
    service->setPostDic({
        {"text", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                   "e & <b>")},
        {"number", 42},
        {"file", QUrl::fromLocalFile(QString::fromStdString(path))},
        {"data", QByteArray("\x01\x02\xFE", 3)},
        {"other", QVariantList{1, 2}},
    });
    runToTheEnd(*service);

    const auto posts = maker.state()["posts"];
    ASSERT_EQ(posts.size(), 1u);
    const auto& post = posts[0];
    EXPECT_EQ(post["path"], "/form");
    EXPECT_TRUE(
        std::regex_match(post["content_type"].get<std::string>(),
                         std::regex("multipart/form-data; boundary=DeziZavure-[0-9a-f]{32}")))
        << post["content_type"];
    EXPECT_EQ(post["content_length"], std::to_string(post["body_size"].get<int>()));
    ASSERT_TRUE(post["parts"].is_array());
    std::map<std::string, nlohmann::json> parts;
    int nameless = 0;
    for (const auto& part : post["parts"]) {
        if (part["name"].is_null()) {
            ++nameless;
            EXPECT_EQ(part["header_count"], 0);
            EXPECT_EQ(part["data"], "");
        } else {
            parts[part["name"].get<std::string>()] = part;
        }
    }
    EXPECT_EQ(nameless, 1);
    ASSERT_EQ(parts.size(), 4u);
    auto bytes = [](const nlohmann::json& part) {
        return QByteArray::fromBase64(QByteArray::fromStdString(part["data"].get<std::string>()))
            .toStdString();
    };
    EXPECT_EQ(bytes(parts["text"]),
              "Gr\xC3\xBC\xC3\x9F"
              "e & <b>");
    EXPECT_EQ(bytes(parts["number"]), "42");
    EXPECT_EQ(bytes(parts["data"]), "\x01\x02\xFE");
    EXPECT_EQ(bytes(parts["file"]), fileContent);
    EXPECT_EQ(parts["file"]["filename"], "a.log");
    EXPECT_EQ(parts["file"]["content_type"], "application/octet-stream");
    EXPECT_TRUE(parts["text"]["filename"].is_null());
}

void PrintTo(Mode mode, std::ostream* os) {
    const char* names[] = {"Handler", "Asynchronous", "Synchronous"};
    *os << names[static_cast<int>(mode)];
}

INSTANTIATE_TEST_SUITE_P(Modes, PostRoundTripTest,
                         ::testing::Values(Mode::Handler, Mode::Asynchronous, Mode::Synchronous),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
