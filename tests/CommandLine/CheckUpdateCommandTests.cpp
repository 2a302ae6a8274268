#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    EXPECT_EQ(nlohmann::json::parse(json.out), expected);

    ToolRun human = runTool({"check-update", "--service", maker.base()});
    EXPECT_EQ(human.exitStatus, c.exitStatus);
    EXPECT_NE(human.out.find(c.humanLine), std::string::npos) << human.out;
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
                      // A 404 page is a delivered reply without a version: nothing newer to offer.
                      UpdateCase{"NotFoundPage",
                                 {{"mode", "not-found"}},
                                 {{"published", nullptr}, {"verdict", "latest"}},
                                 0,
                                 "This is the latest version."},
                      UpdateCase{"CutMidBody",
                                 {{"mode", "cut"}},
                                 {{"published", nullptr}, {"verdict", "failed"}},
                                 2,
                                 "The update check failed."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckUpdateCommandTest, UnreachableServiceFailsWithStatusTwo) {
    ToolRun run = runTool({"check-update", "--service", "http://127.0.0.1:9", "--json"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(nlohmann::json::parse(run.out)["verdict"], "failed");
    EXPECT_NE(run.err.find("update check failed"), std::string::npos) << run.err;
}

}  // namespace
