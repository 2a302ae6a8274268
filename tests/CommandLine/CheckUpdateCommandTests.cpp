// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "JsonDocument.h"
#include "MakerService.h"
#include "ShortVersion.h"
#include "ToolRunner.h"

using namespace CliTest;

namespace {

struct UpdateCase {
    const char* name;
    nlohmann::json versionReply;
    nlohmann::json expected;  // the JSON document
    int exitStatus;
    const char* humanLine;
    const char* reason = "";  // part of the error a failed check gives, in both forms
};

class CheckUpdateTable : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(CheckUpdateTable, ReportsTheVerdictInBothForms) {
    const UpdateCase& c = GetParam();
    MakerService maker;
    maker.setVersionReply(c.versionReply);
    nlohmann::json expected = c.expected;
    expected["local"] = Platform::kShortVersion;

    ToolRun json = runTool({"check-update", "--service", maker.base(), "--json"});
    EXPECT_EQ(json.exitStatus, c.exitStatus) << json.err;
    nlohmann::json document = parseDocument(json.out);
    nlohmann::json verdictMembers = nlohmann::json::object();
    for (const char* name : {"local", "published", "verdict"})
        verdictMembers[name] = document[name];
    EXPECT_EQ(verdictMembers, expected);
    // A failed check says why in the document, too.
    EXPECT_EQ(document.contains("error"), c.exitStatus == 2) << json.out;
    EXPECT_NE(document.value("error", "").find(c.reason), std::string::npos) << json.out;

    ToolRun human = runTool({"check-update", "--service", maker.base()});
    EXPECT_EQ(human.exitStatus, c.exitStatus);
    EXPECT_NE(human.out.find(c.humanLine), std::string::npos) << human.out;
    if (c.expected["verdict"] != "latest") {
        EXPECT_EQ(human.out.find("latest version"), std::string::npos) << human.out;
    }
    if (c.exitStatus == 2) {
        EXPECT_NE(human.err.find(std::string("update check failed: ") + c.reason),
                  std::string::npos)
            << human.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CheckUpdateTable,
    ::testing::Values(UpdateCase{"Newer",
                                 {{"mode", "document"}, {"version", "99.0.0"}},
                                 {{"published", "99.0.0"}, {"verdict", "newer"}},
                                 0,
                                 "A newer version is available."},
                      UpdateCase{"Same",
                                 {{"mode", "document"}, {"version", Platform::kShortVersion}},
                                 {{"published", Platform::kShortVersion}, {"verdict", "latest"}},
                                 0,
                                 "This is the latest version."},
                      UpdateCase{"Older",
                                 {{"mode", "document"}, {"version", "0.9.9"}},
                                 {{"published", "0.9.9"}, {"verdict", "latest"}},
                                 0,
                                 "This is the latest version."},
                      // A reply without a version to compare tells nothing about the version:
                      // never "latest".
                      UpdateCase{"NotFoundPage",
                                 {{"mode", "not-found"}},
                                 {{"published", nullptr}, {"verdict", "unknown"}},
                                 2,
                                 "The published version is unknown.",
                                 "the reply names no published version"},
                      UpdateCase{"Garbage",
                                 {{"mode", "raw"}, {"body", "\x01\x02 no document here"}},
                                 {{"published", nullptr}, {"verdict", "unknown"}},
                                 2,
                                 "The published version is unknown.",
                                 "the reply names no published version"},
                      UpdateCase{"NotUtf8",
                                 {{"mode", "not-utf8"}},
                                 {{"published", nullptr}, {"verdict", "unknown"}},
                                 2,
                                 "The published version is unknown.",
                                 "the reply is not UTF-8 text"},
                      UpdateCase{"WordsForAVersion",
                                 {{"mode", "document"}, {"version", "soon"}},
                                 {{"published", "soon"}, {"verdict", "unknown"}},
                                 2,
                                 "The published version is unknown.",
                                 "the published version is not a version number: soon"},
                      UpdateCase{"CutMidBody",
                                 {{"mode", "cut"}},
                                 {{"published", nullptr}, {"verdict", "failed"}},
                                 2,
                                 "The update check failed."},
                      UpdateCase{"GibibyteReply",
                                 {{"mode", "huge"}, {"size", 1 << 30}},
                                 {{"published", nullptr}, {"verdict", "failed"}},
                                 2,
                                 "The update check failed."},
                      // A moved service is followed; the redirection's own body is not the reply.
                      UpdateCase{"MovedService",
                                 {{"mode", "redirect"}, {"hops", 2}, {"version", "99.0.0"}},
                                 {{"published", "99.0.0"}, {"verdict", "newer"}},
                                 0,
                                 "A newer version is available."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckUpdateCommandTest, UnreachableServiceFailsWithStatusTwo) {
    ToolRun run = runTool({"check-update", "--service", "http://127.0.0.1:9", "--json"});
    EXPECT_EQ(run.exitStatus, 2);
    nlohmann::json document = parseDocument(run.out);
    EXPECT_EQ(document["verdict"], "failed");
    EXPECT_NE(document.value("error", "").find("Couldn't connect"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("update check failed"), std::string::npos) << run.err;
}

// Anyone on the path can publish any text as the version: it must not forge lines above the
// verdict or drive the terminal.
TEST(CheckUpdateCommandTest, APublishedVersionCannotDriveTheTerminal) {
    MakerService maker;
    maker.setVersionReply(
        {{"mode", "raw"},
         {"body",
          "<root><version>2.0.0\u009b2J\n\nA newer version is available.</version></root>"}});
    ToolRun human = runTool({"check-update", "--service", maker.base()});
    EXPECT_EQ(human.exitStatus, 2) << human.err;
    EXPECT_NE(human.out.find("Published version: 2.0.0\\u009b2J\\x0a\\x0aA newer version is "
                             "available.\nThe published version is unknown.\n"),
              std::string::npos)
        << human.out;
    EXPECT_EQ(human.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(human.err.find("\xc2\x9b"), std::string::npos) << human.err;
}

TEST(CheckUpdateCommandTest, OnlyAPlainHttpOrHttpsBaseIsAService) {
    MakerService maker;
    for (const std::string& service :
         {maker.base() + "/ok?q=", maker.base() + "/?", maker.base() + "#part",
          "http://user:secret@127.0.0.1:" + std::to_string(maker.port()),
          "http://@127.0.0.1:" + std::to_string(maker.port()), std::string("ftp://127.0.0.1/"),
          std::string("file:///etc/passwd"), std::string("127.0.0.1:8080"), std::string("http://"),
          std::string("")}) {
        SCOPED_TRACE(service);
        ToolRun run = runTool({"check-update", "--service", service, "--json"});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(parseDocument(run.out)["verdict"], "error") << run.out;
        EXPECT_NE(run.err.find("dezizavure: --service"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'dezizavure check-update --help'."), std::string::npos);
    }
    EXPECT_TRUE(maker.state()["requests"].empty()) << "a refused base was asked all the same";

    // A base with a path prefix is a base like any other.
    ToolRun prefixed = runTool({"check-update", "--service", maker.base() + "/", "--json"});
    EXPECT_EQ(prefixed.exitStatus, 0) << prefixed.err;
}

}  // namespace
