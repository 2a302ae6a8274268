// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "CommandLine/ResultMerge.h"

using namespace CommandLine::ResultMerge;

namespace {

struct MergeCase {
    const char* what;
    std::vector<ScanResult> homes;
    ScanResult merged;
};

}  // namespace

TEST(ResultMergeTest, ThreatsOfAllHomesMergeWithEachPathOnceInFirstFoundOrder) {
    const std::vector<MergeCase> cases = {
        {"no homes", {}, {}},
        {"clean homes", {{}, {}}, {}},
        {"one home as it is", {{{"OSX/Olyx.A", {"/a", "/b"}}}}, {{"OSX/Olyx.A", {"/a", "/b"}}}},
        {"a system file found from every home is listed once",
         {{{"OSX/Flashback", {"/Safari", "/lib", "/conf"}}},
          {{"OSX/Flashback", {"/Safari", "/bob/env", "/lib", "/conf"}}}},
         {{"OSX/Flashback", {"/Safari", "/lib", "/conf", "/bob/env"}}}},
        {"threats of different homes side by side",
         {{{"OSX/Olyx.A", {"/alice/agent"}}}, {{"OSX/Sabpab.A", {"/bob/agent"}}}},
         {{"OSX/Olyx.A", {"/alice/agent"}}, {"OSX/Sabpab.A", {"/bob/agent"}}}},
        {"paths equal only as text are one",
         {{{"OSX/Flashback", {"/x//lib"}}}, {{"OSX/Flashback", {"/x/lib", "/x//lib"}}}},
         {{"OSX/Flashback", {"/x//lib", "/x/lib"}}}},
        {"a duplicate within one home is dropped too",
         {{{"OSX/Flashback", {"/p", "/p"}}}},
         {{"OSX/Flashback", {"/p"}}}},
    };
    for (const auto& merge : cases) {
        EXPECT_EQ(mergeScanResults(merge.homes), merge.merged) << merge.what;
    }
}

TEST(ResultMergeTest, RemovalFailuresKeepFirstOrderOnce) {
    std::vector<RemovalResult> failures = {{"/usr/lib/x", "/b"}, {"/c", "/usr/lib/x"}};
    EXPECT_EQ(mergePathLists(failures), (std::vector<std::string>{"/usr/lib/x", "/b", "/c"}));
}

// Each home's coordinator takes its own steps in turn, so the merged plan keeps that order and
// lists a step on a file of the whole system once.
TEST(ResultMergeTest, RemovalPlansMergeStepByStep) {
    using Action = RemovalStep::Action;
    using Role = RemovalStep::Role;
    auto step = [](Action action, std::string path, std::string key = {}) {
        return RemovalStep{
            action, Role::kProgram, std::move(path), std::move(key), RemovalStep::Outcome::kPlanned,
            {}};
    };
    RemovalPlan alice = {step(Action::kUnsetenv, "DYLD_INSERT_LIBRARIES"),
                         step(Action::kUnload, "/alice/agent"), step(Action::kDelete, "/lib")};
    RemovalPlan bob = {step(Action::kUnsetenv, "DYLD_INSERT_LIBRARIES"),
                       step(Action::kRepair, "/Safari", "LSEnvironment"),
                       step(Action::kRepair, "/Safari", "DYLD_INSERT_LIBRARIES"),
                       step(Action::kDelete, "/lib"), step(Action::kDelete, "/bob/.j")};

    RemovalPlan merged = mergeRemovalPlans(std::vector<RemovalPlan>{alice, bob, bob});
    std::vector<std::string> texts;
    for (const auto& each : merged) {
        texts.push_back(std::string(actionName(each.action)) + " " + each.path + " " + each.key);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "unsetenv DYLD_INSERT_LIBRARIES ", "unload /alice/agent ", "delete /lib ",
                         "repair /Safari LSEnvironment", "repair /Safari DYLD_INSERT_LIBRARIES",
                         "delete /bob/.j "}));
}
