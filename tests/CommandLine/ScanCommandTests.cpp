// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;
using Paths = std::vector<std::string>;

namespace {

// In name order, as the parsed document lists them.
const std::vector<std::string> kScanMembers = {
    "finished", "host",    "infected_files", "schema_version", "sizes",   "started", "suspects",
    "target",   "threats", "tool",           "unexamined",     "verdict", "warnings"};

class ScanCommandTest : public ::testing::Test {
  protected:
    FixtureVolume volume;
    std::string alice = volume.home("alice");

    ToolRun scanAlice(bool json) const {
        std::vector<std::string> arguments = {"scan", "--root", volume.root(), "--home", alice};
        if (json) arguments.push_back("--json");
        return runTool(arguments);
    }

    // Olyx.A for alice, Safari injecting a library that is not there, an infected launchd.conf.
    void infect() const {
        volume.addOlyxA("alice");
        volume.addSafariInjection("/Users/Shared/gone.dylib");
        std::filesystem::remove(volume.host("/Users/Shared/gone.dylib"));
        volume.addLaunchdConf();
    }
    Threats expectedThreats() const {
        return {{"OSX/Olyx.A",
                 {alice + "/Library/LaunchAgents/www.google.com.tstart.plist",
                  volume.host("/Library/Application Support/google/startp")}},
                {"OSX/Flashback",
                 {volume.host("/Applications/Safari.app/Contents/Info.plist"),
                  volume.host("/Users/Shared/gone.dylib"), volume.host("/etc/launchd.conf")}}};
    }
};

void expectUsage(const std::vector<std::string>& arguments, const std::string& message) {
    ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitStatus, 2) << run.out;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
}

}  // namespace

TEST_F(ScanCommandTest, CleanVolumeIsReportedCleanInBothForms) {
    ToolRun human = scanAlice(false);
    EXPECT_EQ(human.exitStatus, 0) << human.err;
    EXPECT_EQ(human.out, "Target: root " + volume.root() + "\n  home " + alice +
                             "\n\nNo threats found.\nInfected files: 0\nVerdict: clean\n");

    ToolRun json = scanAlice(true);
    EXPECT_EQ(json.exitStatus, 0) << json.err;
    nlohmann::json document = parseDocument(json.out);
    ASSERT_FALSE(document.is_discarded()) << json.out;
    EXPECT_EQ(memberNames(document), kScanMembers);
    EXPECT_EQ(document["target"], nlohmann::json({{"root", volume.root()}, {"homes", {alice}}}));
    EXPECT_EQ(document["verdict"], "clean");
    EXPECT_EQ(document["threats"], nlohmann::json::object());
    EXPECT_EQ(document["sizes"], nlohmann::json::object());
    EXPECT_EQ(document["infected_files"], 0);
    EXPECT_EQ(document["warnings"], nlohmann::json::array());
}

TEST_F(ScanCommandTest, InfectedVolumeListsEachThreatWithPathsAndSizes) {
    infect();
    const std::string program =
        volume.write("/Library/Application Support/google/startp", std::string(1536, 'x'));
    // A hidden program that is a folder counts with everything below it.
    volume.write("/Library/LaunchAgents/com.x.plist",
                 xmlPlist(plistString("Program", "/Library/.bundle")));
    volume.write("/Library/.bundle/a", std::string(1024, 'a'));
    volume.write("/Library/.bundle/sub/b", std::string(1024, 'b'));

    ToolRun run = scanAlice(false);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::string agent = alice + "/Library/LaunchAgents/www.google.com.tstart.plist";
    EXPECT_NE(run.out.find("OSX/Olyx.A\n  " + agent + "  ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" B)\n  " + program + "  (1.5 KB)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OSX/Flashback\n  " +
                           volume.host("/Applications/Safari.app/Contents/Info.plist")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  " + volume.host("/Users/Shared/gone.dylib") + "  (absent)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  " + volume.host("/Library/.bundle") + "  (2.0 KB)\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(
        run.out.ends_with("\nInfected files: 7\nVerdict: infected\n"
                          "Next: run 'dezizavure clean' on the same target to remove them.\n"))
        << run.out;

    // The document gives the same sizes in bytes, each path of the threats once.
    ToolRun json = scanAlice(true);
    nlohmann::json document = parseDocument(json.out);
    ASSERT_FALSE(document.is_discarded()) << json.out;
    const nlohmann::json& sizes = document["sizes"];
    std::set<std::string> listed;
    for (const auto& [threat, paths] : threatsOf(document["threats"])) {
        listed.insert(paths.begin(), paths.end());
    }
    EXPECT_EQ(memberNames(sizes), std::vector<std::string>(listed.begin(), listed.end()));
    EXPECT_EQ(sizes[program], 1536);
    EXPECT_EQ(sizes[volume.host("/Library/.bundle")], 2048);
    EXPECT_EQ(sizes[volume.host("/Users/Shared/gone.dylib")], nullptr);
    EXPECT_EQ(sizes[agent], std::filesystem::file_size(agent));
}

TEST_F(ScanCommandTest, JsonCarriesTheThreatsAndNothingElseGoesToStandardOutput) {
    infect();
    ToolRun run = scanAlice(true);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    nlohmann::json document = parseDocument(run.out);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    EXPECT_EQ(memberNames(document), kScanMembers);
    EXPECT_EQ(document["verdict"], "infected");
    EXPECT_EQ(threatsOf(document["threats"]), expectedThreats());
    EXPECT_EQ(document["infected_files"], 5);
    EXPECT_EQ(run.err, "");
}

TEST_F(ScanCommandTest, AllUsersMergesTheHomesAndListsEachPathOnce) {
    infect();
    std::string bob = volume.home("bob");
    volume.addEnvironmentInjection("bob", "/Users/bob/.libx.dylib");
    volume.addHiddenService("~bob/Library/LaunchAgents/com.java.update.plist",
                            "/Users/bob/.jupdate");
    std::string rootHome = volume.tree().mkdir("mac/var/root");

    ToolRun run = runTool({"scan", "--root", volume.root(), "--all-users", "--json"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    nlohmann::json document = parseDocument(run.out);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    // Users/Shared holds no one's home.
    EXPECT_EQ(document["target"]["homes"], nlohmann::json({alice, bob, rootHome}));
    Threats expected = expectedThreats();
    // What every home sees (Safari, launchd.conf) once, in alice's order; then what only bob has.
    Paths& flashback = expected["OSX/Flashback"];
    flashback.push_back(bob + "/.MacOSX/environment.plist");
    flashback.push_back(bob + "/.libx.dylib");
    flashback.push_back(bob + "/.jupdate");
    flashback.push_back(bob + "/Library/LaunchAgents/com.java.update.plist");
    EXPECT_EQ(threatsOf(document["threats"]), expected);
    EXPECT_EQ(document["infected_files"], 9);

    ToolRun human = runTool({"scan", "--root", volume.root(), "--all-users"});
    EXPECT_EQ(human.exitStatus, 1) << human.err;
    EXPECT_NE(human.out.find("  home " + alice + "\n  home " + bob + "\n  home " + rootHome + "\n"),
              std::string::npos)
        << human.out;
    EXPECT_EQ(occurrences(human.out, volume.host("/Applications/Safari.app/Contents/Info.plist")),
              1u)
        << human.out;
    EXPECT_NE(human.out.find("Infected files: 9\n"), std::string::npos) << human.out;
}

TEST_F(ScanCommandTest, PathsWithQuotesBackslashesAndNewlinesSurviveJson) {
    const std::string oddName = "com.\"quoted\\back\nslash\t.plist";
    volume.addHiddenService("~alice/Library/LaunchAgents/" + oddName, "/Library/.odd");

    ToolRun run = scanAlice(true);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    nlohmann::json document = parseDocument(run.out);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    EXPECT_EQ(
        threatsOf(document["threats"]),
        Threats({{"OSX/Flashback",
                  {volume.host("/Library/.odd"), alice + "/Library/LaunchAgents/" + oddName}}}));
}

TEST_F(ScanCommandTest, APlaceThatCouldNotBeExaminedMakesTheScanIncomplete) {
    const std::string agent = alice + "/Library/LaunchAgents/com.apple.DockActions.plist";
    std::filesystem::create_directories(std::filesystem::path(agent).parent_path());
    ASSERT_EQ(::mkfifo(agent.c_str(), 0644), 0);

    ToolRun human = scanAlice(false);
    EXPECT_EQ(human.exitStatus, 2) << human.err;
    EXPECT_TRUE(human.out.ends_with(
        "Warning: these places could not be examined; run as root to look everywhere:\n  " + agent +
        ": not a regular file\nVerdict: incomplete (nothing found, but not every place could be "
        "examined)\nNext: run as root to examine every place.\n"))
        << human.out;

    ToolRun json = scanAlice(true);
    EXPECT_EQ(json.exitStatus, 2) << json.err;
    nlohmann::json document = parseDocument(json.out);
    EXPECT_EQ(document["verdict"], "incomplete");
    EXPECT_EQ(document["unexamined"],
              nlohmann::json({{{"path", agent}, {"reason", "not a regular file"}}}));
}

// --format=lines gives grep and awk one finding per line, as "PATH: THREAT FOUND", and one line
// per place not examined; a path that holds a line break stays on its line.
TEST_F(ScanCommandTest, LinesFormatGivesOneLinePerFinding) {
    infect();
    const std::string oddName = "com.odd\nname.plist";
    volume.addHiddenService("~alice/Library/LaunchAgents/" + oddName, "/Library/.odd");
    const std::string fifo = alice + "/Library/LaunchAgents/com.apple.DockActions.plist";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    ToolRun run = runTool({"scan", "--root", volume.root(), "--home", alice, "--format=lines"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    std::multiset<std::string> lines;
    std::istringstream stream(run.out);
    for (std::string line; std::getline(stream, line);) lines.insert(line);
    std::multiset<std::string> expected = {
        fifo + ": UNEXAMINED (not a regular file)",
        alice + "/Library/LaunchAgents/com.odd\\x0aname.plist: OSX/Flashback FOUND",
        volume.host("/Library/.odd") + ": OSX/Flashback FOUND"};
    for (const auto& [threat, paths] : expectedThreats()) {
        for (const auto& path : paths) expected.insert(path + ": " + threat + " FOUND");
    }
    EXPECT_EQ(lines, expected) << run.out;

    expectUsage({"scan", "--root", volume.root(), "--all-users", "--format=list"},
                "--format is human or lines");
    expectUsage({"scan", "--root", volume.root(), "--all-users", "--format=lines", "--json"},
                "exclude each other");
}

// At a terminal the scan shows how far it got on one line of standard error, and wipes it before
// the report; piped, or asked for JSON or quiet, it shows nothing of the kind.
TEST_F(ScanCommandTest, ProgressShowsOnlyAtATerminal) {
    infect();
    const std::string scan =
        std::string(DEZI_TOOL_PATH) + " scan --root '" + volume.root() + "' --home '" + alice + "'";
    for (const auto& [extra, shown] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {" --json", false}, {" --quiet", false}}) {
        SCOPED_TRACE(extra);
        // script(1) gives the tool a terminal and copies what it wrote there.
        ToolRun atTerminal = runProgram("/usr/bin/script", {"-qec", scan + extra, "/dev/null"});
        ASSERT_EQ(atTerminal.exitStatus, 1) << atTerminal.err;
        EXPECT_EQ(atTerminal.out.find("Scanning place 1: ") != std::string::npos, shown);
        if (shown) {
            EXPECT_NE(atTerminal.out.find("\r\033[KTarget:"), std::string::npos) << atTerminal.out;
        }
    }
    ToolRun piped = scanAlice(false);
    EXPECT_EQ(piped.err.find("Scanning"), std::string::npos) << piped.err;
}
