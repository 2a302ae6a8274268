#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureVolume.h"
#include "ShortVersion.h"
#include "ToolRunner.h"

using namespace CliTest;

namespace {

struct UsageCase {
    std::vector<std::string> arguments;
    int exitStatus;
    std::string expectedOut;  // a part of standard output
    std::string expectedErr;  // a part of standard error
};

void expectRun(const UsageCase& usage) {
    ToolRun run = runTool(usage.arguments);
    std::string call;
    for (const auto& argument : usage.arguments) call += argument + " ";
    EXPECT_EQ(run.exitStatus, usage.exitStatus) << call << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(usage.expectedOut), std::string::npos) << call << "\n" << run.out;
    EXPECT_NE(run.err.find(usage.expectedErr), std::string::npos) << call << "\n" << run.err;
    if (usage.exitStatus == 2) {
        EXPECT_EQ(run.out, "") << call;
    }
}

}  // namespace

TEST(UsageTest, HelpAndVersion) {
    const std::vector<UsageCase> cases = {
        {{"--version"}, 0, std::string(Platform::kShortVersion) + "\n", ""},
        {{"--help"}, 0, "  scan ", ""},
        {{"--help"}, 0, "  clean ", ""},
        {{"scan", "--help"}, 0, "--all-users", ""},
        {{"clean", "--help"}, 0, "--dry-run", ""},
    };
    for (const auto& usage : cases) expectRun(usage);
    EXPECT_EQ(runTool({"--version"}).out, std::string(Platform::kShortVersion) + "\n");
}

TEST(UsageTest, MistakesInTheCallAreUsageErrors) {
    const std::vector<UsageCase> cases = {
        {{}, 2, "", "dezizavure: no command given\nTry 'dezizavure --help'.\n"},
        {{"frobnicate"}, 2, "", "unknown command frobnicate"},
        {{"--frobnicate"}, 2, "", "unknown option --frobnicate"},
        {{"scan", "--bogus"}, 2, "", "unknown option --bogus\nTry 'dezizavure scan --help'."},
        {{"scan", "-r"}, 2, "", "unknown option -r"},
        {{"scan", "--dry-run"}, 2, "", "unknown option --dry-run"},
        {{"scan", "--root"}, 2, "", "--root needs a DIR"},
        {{"scan", "--root", "--json"}, 2, "", "--root needs a DIR"},
        {{"scan", "--root="}, 2, "", "--root needs a DIR"},
        {{"scan", "--root", "/a", "--root", "/b"}, 2, "", "--root is given more than once"},
        {{"scan", "--json=yes"}, 2, "", "--json takes no value"},
        {{"clean", "leftover"}, 2, "", "unexpected argument leftover"},
        {{"clean", "--all-users", "--home", "/x"},
         2,
         "",
         "--home and --all-users exclude each other"},
    };
    for (const auto& usage : cases) expectRun(usage);
}

TEST(UsageTest, MissingOrWrongFoldersAreErrors) {
    FixtureVolume volume;
    const std::string root = volume.root();
    const std::string file = volume.write("/etc/hosts", "127.0.0.1 localhost\n");
    const std::string alice = volume.home("alice");
    const std::vector<UsageCase> cases = {
        {{"scan", "--root", root + "/missing", "--home", alice},
         2,
         "",
         "dezizavure: root folder " + root + "/missing does not exist\n"},
        {{"scan", "--root", file, "--home", alice},
         2,
         "",
         "root folder " + file + " is not a folder"},
        {{"scan", "--root", root}, 2, "", "a root other than / needs --home DIR or --all-users"},
        {{"clean", "--root", root, "--home", root + "/Users/bob"},
         2,
         "",
         "home folder " + root + "/Users/bob does not exist"},
        {{"scan", "--root", root + "/etc", "--all-users"},
         2,
         "",
         "no home folders under " + root + "/etc/Users or " + root + "/etc/var/root"},
    };
    for (const auto& usage : cases) expectRun(usage);
}

TEST(UsageTest, RelativeFoldersAreReportedAsAbsolutePaths) {
    FixtureVolume volume;
    std::string alice = volume.home("alice");
    std::string relativeRoot =
        std::filesystem::path(volume.root()).lexically_relative(std::filesystem::current_path());
    ToolRun run = runTool({"scan", "--root", relativeRoot + "/", "--home", alice + "/./"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Target: root " + volume.root() + "\n  home " + alice + "\n"),
              std::string::npos)
        << run.out;
}
