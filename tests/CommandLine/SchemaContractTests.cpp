// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The published schema lists the values of every member whose values are a closed set, so a fleet
// script can rely on them; every document the tool tests make the tool write is checked against it
// (see runTool). Here: a value the schema does not list is refused.
#include <gtest/gtest.h>

#include <functional>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;

namespace {

using Json = nlohmann::json;

class SchemaContractTest : public ::testing::Test {
  protected:
    SchemaContractTest() {
        volume.addOlyxA("alice");
        volume.write("/Library/LaunchAgents/com.apple.PubSabAgent.plist",
                     xmlPlist(plistString("Program", "/usr/local/bin/pubsub")));
    }
    Json document(const std::vector<std::string>& command) const {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(),
                         {"--root", volume.root(), "--home", volume.home("alice"), "--json"});
        ToolRun run = runTool(arguments);
        Json parsed = parseDocument(run.out);
        EXPECT_FALSE(parsed.is_discarded()) << run.out;
        return parsed;
    }
    // The schema's problems with the document once changed.
    static std::string problemsWith(Json document, const std::function<void(Json&)>& change) {
        change(document);
        return schemaProblems(document.dump());
    }

    FixtureVolume volume;
};

TEST_F(SchemaContractTest, AStepsResultIsOneOfTheListedValues) {
    const Json plan = document({"clean", "--dry-run"});
    ASSERT_FALSE(plan["plan"].empty()) << plan;
    EXPECT_NE(problemsWith(plan, [](Json& d) { d["plan"][0]["result"] = "skipped"; }), "");
    // A plan's steps are planned or withheld, never done.
    EXPECT_NE(problemsWith(plan, [](Json& d) { d["plan"][0]["result"] = "done"; }), "");
    EXPECT_EQ(problemsWith(plan, [](Json& d) { d["plan"][0]["result"] = "withheld"; }), "");
    EXPECT_NE(problemsWith(plan, [](Json& d) { d["plan"][0]["role"] = "library"; }), "");

    const Json clean = document({"clean"});
    ASSERT_FALSE(clean["actions"].empty()) << clean;
    for (const char* result : {"done", "failed", "absent"}) {
        EXPECT_EQ(problemsWith(clean, [&](Json& d) { d["actions"][0]["result"] = result; }), "")
            << result;
    }
    EXPECT_NE(problemsWith(clean, [](Json& d) { d["actions"][0]["result"] = "planned"; }), "");
    EXPECT_NE(problemsWith(clean, [](Json& d) { d["actions"][0]["result"] = "ok"; }), "");
}

TEST_F(SchemaContractTest, ThreatNamesAndSuspectKindsAreListed) {
    const Json scan = document({"scan"});
    ASSERT_EQ(scan["suspects"].size(), 1u) << scan;
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["threats"]["OSX/Unknown"] = {"/x"}; }), "");
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["suspects"][0]["threats"] = {"OSX/Unknown"}; }),
              "");
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["suspects"][0]["kind"] = "odd"; }), "");
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["suspects"][0].erase("kind"); }), "");
    // Only a setting's suspect names the libraries it injects, and it starts no program.
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["suspects"][0]["libraries"] = "/usr/lib/x"; }),
              "");
    EXPECT_NE(problemsWith(scan, [](Json& d) { d["suspects"][0]["kind"] = "system libraries"; }),
              "");
    EXPECT_EQ(problemsWith(scan,
                           [](Json& d) {
                               d["suspects"][0]["kind"] = "system libraries";
                               d["suspects"][0]["libraries"] = "/usr/lib/libgmalloc.dylib";
                               d["suspects"][0]["program"] = nullptr;
                           }),
              "");
}

}  // namespace
