// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "TempTree.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;

// A scan of the wrong folder says "clean" as readily as a scan of a clean Mac; what gives the
// mistake away is told on standard error and in the document's warnings.
TEST(TargetSanityTest, AFolderThatIsNoMacVolumeIsCleanButWarnedAbout) {
    TestSupport::TempTree empty;
    const std::string warning = "root folder " + empty.path().string() +
                                " has none of Users, Library, System: is it a Mac volume?";
    ToolRun human = runTool({"scan", "--root", empty.path(), "--home", empty.path()});
    EXPECT_EQ(human.exitStatus, 0) << human.err;
    EXPECT_EQ(human.err, "dezizavure: warning: " + warning + "\n");

    ToolRun json = runTool({"scan", "--root", empty.path(), "--home", empty.path(), "--json"});
    EXPECT_EQ(json.exitStatus, 0) << json.err;
    nlohmann::json document = parseDocument(json.out);
    EXPECT_EQ(document["verdict"], "clean");
    EXPECT_EQ(document["warnings"], nlohmann::json({warning}));

    // Quiet keeps standard error for errors; the document still carries the warning.
    ToolRun quiet =
        runTool({"scan", "--root", empty.path(), "--home", empty.path(), "--json", "--quiet"});
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(parseDocument(quiet.out)["warnings"], nlohmann::json({warning}));
}

TEST(TargetSanityTest, AHomeOutsideTheRootMixesTwoSystems) {
    FixtureVolume volume;
    volume.home("alice");
    TestSupport::TempTree elsewhere;
    const std::string warning = "home folder " + elsewhere.path().string() +
                                " lies outside root folder " + volume.root() +
                                ": the report mixes two systems";
    ToolRun run = runTool(
        {"clean", "--root", volume.root(), "--home", elsewhere.path(), "--dry-run", "--json"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(parseDocument(run.out)["warnings"], nlohmann::json({warning}));
    EXPECT_NE(run.err.find("dezizavure: warning: " + warning + "\n"), std::string::npos) << run.err;

    // A home reached through a link that leads into the root lies inside it.
    std::filesystem::create_directory_symlink(volume.home("alice"), elsewhere / "alice");
    ToolRun linked =
        runTool({"scan", "--root", volume.root(), "--home", elsewhere / "alice", "--json"});
    EXPECT_EQ(parseDocument(linked.out)["warnings"], nlohmann::json::array()) << linked.out;
}

TEST(TargetSanityTest, TheMacsOwnPathForAHomeGetsAHint) {
    FixtureVolume volume;
    const std::string alice = volume.home("alice");
    ToolRun run = runTool({"scan", "--root", volume.root(), "--home", "/Users/alice"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "dezizavure: home folder /Users/alice does not exist; --home takes a path "
              "on this machine: did you mean " +
                  alice + "?\n");

    // No hint where none would help: nothing below the root either.
    ToolRun missing = runTool({"scan", "--root", volume.root(), "--home", "/Users/nobody-here"});
    EXPECT_EQ(missing.err, "dezizavure: home folder /Users/nobody-here does not exist\n");
}
