// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "Session/ResultMerge.h"

using namespace Session::ResultMerge;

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
