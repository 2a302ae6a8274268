// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;

namespace {

class LoggingTest : public ::testing::Test {
  protected:
    FixtureVolume volume;
    std::string alice = volume.home("alice");
    TestSupport::TempTree logs;

    void SetUp() override { volume.addOlyxA("alice"); }

    std::vector<std::string> scanAlice(std::vector<std::string> extra) const {
        std::vector<std::string> arguments = {"scan", "--root", volume.root(), "--home", alice};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(LoggingTest, LogLinesReachStandardErrorOnlyWhenAskedFor) {
    ToolRun plain = runTool(scanAlice({}));
    EXPECT_EQ(plain.exitStatus, 1);
    EXPECT_EQ(plain.err, "");

    ToolRun verbose = runTool(scanAlice({"--verbose"}));
    EXPECT_EQ(verbose.exitStatus, 1);
    EXPECT_NE(verbose.err.find("[RoZize] detect OSX/Olyx.A\n"), std::string::npos) << verbose.err;
    EXPECT_EQ(verbose.out, plain.out);
}

TEST_F(LoggingTest, QuietSaysNothingButErrorsAndLeavesTheVerdictToTheExitStatus) {
    ToolRun infected = runTool(scanAlice({"-q"}));
    EXPECT_EQ(infected.exitStatus, 1);
    EXPECT_EQ(infected.out, "");
    EXPECT_EQ(infected.err, "");

    ToolRun cleaned = runTool({"clean", "--root", volume.root(), "--home", alice, "--quiet"});
    EXPECT_EQ(cleaned.exitStatus, 0) << cleaned.err;
    EXPECT_EQ(cleaned.out + cleaned.err, "");
    EXPECT_FALSE(volume.exists("~alice/Library/LaunchAgents/www.google.com.tstart.plist"));

    ToolRun failed = runTool({"scan", "--root", volume.root() + "/gone", "--all-users", "-q"});
    EXPECT_EQ(failed.exitStatus, 2);
    EXPECT_EQ(failed.err, "dezizavure: root folder " + volume.root() + "/gone does not exist\n");
}

TEST_F(LoggingTest, ALogFileGetsEveryLineStampedAndOnlyItsOwnerMayReadIt) {
    const std::string logFile = logs / "runs.log";
    ASSERT_EQ(runTool(scanAlice({"--log", logFile})).exitStatus, 1);
    struct stat info {};
    ASSERT_EQ(::stat(logFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::vector<std::string> first = linesOf(TestSupport::readFile(logFile));
    ASSERT_FALSE(first.empty());
    // The run's first line names the volume and homes that the engine's lines after it are about.
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )");
    EXPECT_TRUE(std::regex_search(first[0], stamp)) << first[0];
    EXPECT_TRUE(first[0].ends_with(" [dezizavure] scan of root " + volume.root() + " for " + alice))
        << first[0];
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \[RoZize\] .+)");
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_TRUE(std::regex_match(first[i], stamped)) << first[i];
    }

    // A second run appends; a file that exists keeps the mode its owner gave it.
    ::chmod(logFile.c_str(), 0640);
    ASSERT_EQ(runTool(scanAlice({"--log=" + logFile, "--quiet"})).exitStatus, 1);
    EXPECT_EQ(linesOf(TestSupport::readFile(logFile)).size(), 2 * first.size());
    ASSERT_EQ(::stat(logFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(LoggingTest, ALogLineStaysOneLineWhateverThePathHolds) {
    volume.addHiddenService("~alice/Library/LaunchAgents/com.x\nforged\x1b[2J.plist",
                            "/Library/.odd");
    const std::string logFile = logs / "runs.log";
    ToolRun run = runTool(scanAlice({"--log", logFile, "--verbose"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::string log = TestSupport::readFile(logFile);
    EXPECT_NE(log.find("com.x\\x0aforged\\x1b[2J.plist"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST_F(LoggingTest, ALogFileThatIsALinkOrNoFileIsRefusedBeforeAnythingRuns) {
    const std::string victim = logs.write("victim", "untouched\n");
    std::filesystem::create_symlink(victim, logs / "link.log");
    std::filesystem::create_hard_link(victim, logs / "hard.log");
    // A pipe nobody reads: opening it for writing would wait for a reader for ever.
    ASSERT_EQ(::mkfifo((logs / "pipe.log").c_str(), 0600), 0);
    const std::string theirs = logs.write("theirs.log", "someone else's\n");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {logs / "link.log", "log file " + (logs / "link.log") + " is a symbolic link"},
        {logs / "hard.log", "log file " + (logs / "hard.log") + " has other names (hard links)"},
        {logs.path(), "log file " + logs.path().string() + " is not a regular file (a folder)"},
        {logs / "pipe.log",
         "log file " + (logs / "pipe.log") + " is not a regular file (a named pipe)"},
        {"/dev/null", "log file /dev/null is not a regular file (a device)"},
        {theirs, "log file " + theirs + " belongs to another user (uid 65534)"},
        {logs / "missing/runs.log",
         "cannot open log file " + (logs / "missing/runs.log") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto started = std::chrono::steady_clock::now();
        ToolRun run = runTool(scanAlice({"--log", c.path, "--json"}));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "dezizavure: " + c.message + "\n");
        nlohmann::json document = parseDocument(run.out);
        EXPECT_EQ(document["error"], c.message);
    }
    EXPECT_EQ(TestSupport::readFile(victim), "untouched\n");
    EXPECT_EQ(TestSupport::readFile(theirs), "someone else's\n");
}
