// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <filesystem>

#include "AgentTrojan/KuAgentTrojan.h"
#include "EngineFixture.h"

namespace {

using AgentTrojanTest = DetectorFixture<KuAgentTrojan>;

struct AgentCase {
    const char* name;
    const char* plistPath;
    std::string plist;
    const char* programPath;  // created when not null
    // As Mac paths; mapped to host paths in the test. A program no list starts is found alone.
    ScanResult expected;
};

class AgentTrojanTable : public AgentTrojanTest, public ::testing::WithParamInterface<AgentCase> {};

TEST_P(AgentTrojanTable, ScanReportsExactlyTheExpectedThreats) {
    const AgentCase& c = GetParam();
    put(c.plistPath, c.plist);
    if (c.programPath) put(c.programPath, "binary");
    ScanResult expected;
    for (const auto& [name, paths] : c.expected) {
        for (const auto& path : paths) expected[name].push_back(host(path));
    }
    EXPECT_EQ(detector.scan(), expected);
}

const char* kDock = "~/Library/LaunchAgents/com.apple.DockActions.plist";
const char* kAudioServer = "/Library/Audio/Plug-Ins/AudioServer";
const char* kDockLight = "/Applications/Automator.app/Contents/MacOS/DockLight";
const char* kTstart = "~/Library/LaunchAgents/www.google.com.tstart.plist";
const char* kStartp = "/Library/Application Support/google/startp";
const char* kPubSab = "~/Library/LaunchAgents/com.apple.PubSabAgent.plist";
const char* kPfile = "~/Library/Preferences/com.apple.PubSabAgent.pfile";

INSTANTIATE_TEST_SUITE_P(
    Definitions, AgentTrojanTable,
    ::testing::Values(
        AgentCase{"OlyxB",
                  kDock,
                  launchPlist(kAudioServer),
                  kAudioServer,
                  {{"OSX/Olyx.B", {kDock, kAudioServer}}}},
        AgentCase{"OlyxC",
                  kDock,
                  launchPlist(kDockLight),
                  kDockLight,
                  {{"OSX/Olyx.C", {kDock, kDockLight}}}},
        AgentCase{"DockActionsWithOtherProgram", kDock, launchPlist("/usr/bin/true"), nullptr, {}},
        AgentCase{"ProgramMissingListsPlistAlone",
                  kTstart,
                  launchPlist(kStartp),
                  nullptr,
                  {{"OSX/Olyx.A", {kTstart}}}},
        AgentCase{"FoundThroughProgramArguments",
                  kTstart,
                  launchPlistWithArguments(kStartp),
                  kStartp,
                  {{"OSX/Olyx.A", {kTstart, kStartp}}}},
        AgentCase{"ProgramTakesPrecedenceOverArguments",
                  kTstart,
                  TestSupport::xmlPlist("<key>Program</key><string>/bin/ls</string>"
                                        "<key>ProgramArguments</key><array><string>" +
                                        std::string(kStartp) + "</string></array>"),
                  kStartp,
                  {{"OSX/Olyx.A", {kStartp}}}},
        AgentCase{"EmptyArgumentsAndNoProgram",
                  kTstart,
                  TestSupport::xmlPlist("<key>ProgramArguments</key><array/>"),
                  kStartp,
                  {{"OSX/Olyx.A", {kStartp}}}},
        AgentCase{"TildeProgramExpandsToExpected",
                  kPubSab,
                  launchPlist(kPfile),
                  kPfile,
                  {{"OSX/Sabpab.A", {kPubSab, kPfile}}}},
        AgentCase{"ProgramOfWrongKindIsPassedOver",
                  kTstart,
                  TestSupport::xmlPlist("<key>Program</key><integer>7</integer>"),
                  kStartp,
                  {{"OSX/Olyx.A", {kStartp}}}},
        AgentCase{"MalformedPlist",
                  kTstart,
                  "<plist><dict><key>Program",
                  kStartp,
                  {{"OSX/Olyx.A", {kStartp}}}},
        AgentCase{"BinaryPlist",
                  kTstart,
                  TestSupport::binaryPlistFromXml(launchPlist(kStartp)),
                  kStartp,
                  {{"OSX/Olyx.A", {kTstart, kStartp}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgentTrojanTest, ScanLogsRecordsAndStartsFromEmptyListsEachTime) {
    put(kTstart, launchPlist(kStartp));
    put(kStartp, "binary");
    Platform::LogCapture log;
    detector.scan();
    detector.scan();
    EXPECT_EQ(log.lines(), (Paths{"[RoZize] detect OSX/Olyx.A", "[RoZize] detect OSX/Olyx.A"}));
    EXPECT_EQ(detector.recordedServiceFiles(), Paths{host(kTstart)});
    EXPECT_EQ(detector.recordedBinFiles(), Paths{host(kStartp)});
}

TEST_F(AgentTrojanTest, AddToBinFilesKeepsEachExactTextOnce) {
    for (const char* path : {"/a/b", "/a//b", "/A/b", "/a/b"}) detector.addToBinFiles(path);
    EXPECT_EQ(detector.recordedBinFiles(), (Paths{"/a/b", "/a//b", "/A/b"}));
}

TEST_F(AgentTrojanTest, RemoveUnloadsDeletesAndReportsNothingWhenAllWent) {
    std::string blankPlist = put("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist",
                                 launchPlist("/Library/launched"));
    put("/Library/launched/inner/file", "a folder at the program path");
    detector.scan();
    Platform::LogCapture log;
    EXPECT_EQ(detector.remove(), RemovalResult{});
    EXPECT_EQ(recorder.calls(),
              (Calls{{"unsetenv", "DYLD_INSERT_LIBRARIES"}, {"unload", blankPlist}}));
    EXPECT_FALSE(exists("/Library/launched"));
    EXPECT_FALSE(exists("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist"));
    EXPECT_EQ(log.lines(), Paths{"[RoZize] unload - " + blankPlist});

    // Everything is gone already: the commands run again, "nothing there" is no failure.
    EXPECT_EQ(detector.remove(), RemovalResult{});
    EXPECT_EQ(recorder.calls().size(), 4u);
}

TEST_F(AgentTrojanTest, RemoveWithNothingRecordedOnlyUnsetsTheVariable) {
    EXPECT_EQ(detector.remove(), RemovalResult{});
    EXPECT_EQ(recorder.calls(), (Calls{{"unsetenv", "DYLD_INSERT_LIBRARIES"}}));
}

TEST_F(AgentTrojanTest, ProgramThatCannotBeDeletedIsLoggedAndReported) {
    // /Library is a link that leads off the volume: nothing outside the target may be deleted.
    TestSupport::TempTree outside;
    outside.write("launched", "host file");
    std::filesystem::create_directory_symlink(outside.path(), host("/Library"));
    std::string plist = put("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist",
                            launchPlist("/Library/launched"));
    ASSERT_EQ(detector.scan().count("OSX/MacKontrol.A"), 1u);
    Platform::LogCapture log;
    EXPECT_EQ(detector.remove(), RemovalResult{host("/Library/launched")});
    EXPECT_TRUE(outside.exists("launched"));
    // The list that names the program stays for the next scan.
    EXPECT_EQ(log.lines(), (Paths{"[RoZize] remove error - " + host("/Library/launched"),
                                  "[RoZize] unload - " + plist}));
    EXPECT_TRUE(exists("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist"));
    const RemovalPlan& steps = detector.lastRemovalSteps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().role, RemovalStep::Role::kAgentList);
    EXPECT_EQ(steps.back().outcome, RemovalStep::Outcome::kFailed);
}

}  // namespace
