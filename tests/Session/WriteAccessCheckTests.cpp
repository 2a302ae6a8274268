// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "Session/WriteAccessCheck.h"
#include "TempTree.h"

using Session::Target;
using Session::WriteAccessCheck;

// Cleaning the running system is never tried in a test: the user id is given instead.
TEST(WriteAccessCheckTest, RunningSystemNeedsRootRights) {
    Target runningSystem{"/", {"/home/alice"}};
    auto problem = WriteAccessCheck(1000).problemWith(runningSystem);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, Platform::Problem::Kind::kNeedsRoot);
    EXPECT_FALSE(WriteAccessCheck(0).problemWith(runningSystem).has_value());
}

TEST(WriteAccessCheckTest, WritableVolumeAndHomesPass) {
    TestSupport::TempTree tree;
    Target volume{tree / "mac", {tree.mkdir("mac/Users/alice"), tree.mkdir("home/bob")}};
    EXPECT_FALSE(WriteAccessCheck().problemWith(volume).has_value());
}
