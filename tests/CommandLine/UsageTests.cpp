// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ShortVersion.h"
#include "TempTree.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;

namespace {

struct UsageCase {
    std::vector<std::string> arguments;
    int exitStatus;
    std::string expectedOut;  // a part of standard output
    std::string expectedErr;  // a part of standard error
};

void expectRun(const UsageCase& usage) {
    SCOPED_TRACE(usage.expectedErr);
    ToolRun run = runTool(usage.arguments);
    std::string call;
    for (const auto& argument : usage.arguments) call += argument + " ";
    EXPECT_EQ(run.exitStatus, usage.exitStatus) << call << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(usage.expectedOut), std::string::npos) << call << "\n" << run.out;
    EXPECT_NE(run.err.find(usage.expectedErr), std::string::npos) << call << "\n" << run.err;
    bool json = std::find(usage.arguments.begin(), usage.arguments.end(), "--json") !=
                usage.arguments.end();
    if (usage.exitStatus == 2 && !json) {
        EXPECT_EQ(run.out, "") << call;
    }
}

}  // namespace

static const std::vector<std::string> kCommands = {"scan", "clean", "facts", "check-update"};

TEST(UsageTest, HelpAndVersionOnEveryCommandInBothSpellings) {
    const std::string versionLine = "dezizavure " + std::string(Platform::kShortVersion) + "\n";
    const std::string version = runTool({"--version"}).out;
    // As GNU tools give it: the version line, then the copyright and the licence.
    EXPECT_TRUE(version.starts_with(versionLine)) << version;
    EXPECT_NE(version.find("\nCopyright (C) 2026 DeziZavure contributors\n"), std::string::npos);
    EXPECT_NE(version.find("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later"),
              std::string::npos)
        << version;
    for (std::string spelling : {"--version", "-V"}) {
        EXPECT_EQ(runTool({spelling}).out, version);
        for (const auto& command : kCommands) {
            ToolRun run = runTool({command, spelling});
            EXPECT_EQ(run.exitStatus, 0) << command << run.err;
            EXPECT_EQ(run.out, version) << command;
        }
    }
    for (std::string help : {"--help", "-h"}) {
        EXPECT_NE(runTool({help}).out.find("  check-update  compare"), std::string::npos);
        for (const auto& command : kCommands) {
            ToolRun run = runTool({command, help});
            EXPECT_EQ(run.exitStatus, 0) << command << run.err;
            EXPECT_TRUE(run.out.starts_with("Usage: dezizavure " + command)) << run.out;
            EXPECT_NE(run.out.find("  -V, --version"), std::string::npos) << run.out;
        }
    }
    EXPECT_NE(runTool({"clean", "-h"}).out.find("--dry-run"), std::string::npos);
    EXPECT_TRUE(runTool({"clean", "-Vh"}).out.starts_with("Usage: dezizavure clean"));
}

// The rows of a listing start at two spaces; every text, and every further line of a text, starts
// in one column, at least two spaces after the longest name.
static void expectTwoColumns(const std::string& help) {
    std::istringstream lines(help);
    std::string line;
    std::optional<std::size_t> textColumn;
    while (std::getline(lines, line)) {
        if (!line.starts_with("  ")) {
            textColumn.reset();  // a new listing may have a column of its own
            continue;
        }
        std::size_t indent = line.find_first_not_of(' ');
        if (textColumn && indent == *textColumn) continue;  // a further line of a text
        std::size_t gap = line.find("  ", indent);
        ASSERT_NE(gap, std::string::npos) << "the name runs into its text: " << line;
        std::size_t column = line.find_first_not_of(' ', gap);
        if (!textColumn) textColumn = column;
        EXPECT_EQ(column, *textColumn) << line << "\n" << help;
    }
}

TEST(UsageTest, HelpKeepsNamesAndTextsApartAndCallsAFolderAFolder) {
    std::vector<std::string> helps = {runTool({"--help"}).out};
    for (const auto& command : kCommands) helps.push_back(runTool({command, "--help"}).out);
    for (const auto& help : helps) {
        expectTwoColumns(help);
        EXPECT_EQ(help.find("DIR"), std::string::npos) << help;
    }
    EXPECT_NE(helps[1].find("  -q, --quiet"), std::string::npos) << helps[1];
    EXPECT_TRUE(
        std::regex_search(helps[1], std::regex("\n      --root FOLDER +a mounted Mac volume")))
        << helps[1];
}

// `dezizavure help COMMAND` is the command's own help, as `git help` and GNU tools give it.
TEST(UsageTest, HelpWithACommandShowsThatCommandsHelp) {
    for (const auto& command : kCommands) {
        ToolRun help = runTool({"help", command});
        EXPECT_EQ(help.exitStatus, 0) << command << help.err;
        EXPECT_EQ(help.out, runTool({command, "--help"}).out) << command;
    }
    EXPECT_EQ(runTool({"help", "quarantine"}).out, runTool({"quarantine", "--help"}).out);
    expectRun({{"help", "scna"}, 2, "", "dezizavure: unknown command scna"});
}

// Every line of every help fits a terminal of 80 columns.
TEST(UsageTest, EveryHelpFitsEightyColumns) {
    std::vector<std::vector<std::string>> calls = {{"--help"}};
    for (const auto& command : kCommands) calls.push_back({command, "--help"});
    for (std::string sub : {"list", "restore", "purge"}) calls.push_back({"quarantine", sub, "-h"});
    calls.push_back({"quarantine", "--help"});
    for (const auto& call : calls) {
        ToolRun run = runTool(call);
        ASSERT_EQ(run.exitStatus, 0) << call[0] << run.err;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            // Columns are characters: UTF-8 continuation bytes take none.
            auto columns =
                std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
            // A word longer than a line (the schema's path in a deep build tree) cannot break.
            const bool oneWord = line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
            EXPECT_TRUE(columns <= 80 || oneWord) << call[0] << " " << call.back() << ": " << line;
        }
    }
}

// --help names the installed contract by where the tool runs from; the build tree holds a copy at
// the same place, so the named file is there and is the published schema.
TEST(UsageTest, HelpNamesTheSchemaBesideTheTool) {
    const std::string help = runTool({"scan", "--help"}).out;
    const std::string label = "the contract:\n";
    std::size_t at = help.find(label);
    ASSERT_NE(at, std::string::npos) << help;
    std::size_t start = help.find_first_not_of(' ', at + label.size());
    std::string named = help.substr(start, help.find('\n', start) - start);
    EXPECT_TRUE(named.ends_with("/share/dezizavure/dezizavure-report.schema.json")) << named;
    EXPECT_TRUE(std::filesystem::path(named).is_absolute()) << named;
    EXPECT_EQ(TestSupport::readFile(named), TestSupport::readFile(DEZI_REPORT_SCHEMA)) << named;
}

TEST(UsageTest, MistakesInTheCallAreUsageErrors) {
    const std::vector<UsageCase> cases = {
        {{}, 2, "", "dezizavure: no command given\nTry 'dezizavure --help'.\n"},
        {{"frobnicate"}, 2, "", "unknown command frobnicate"},
        {{"--frobnicate"}, 2, "", "unknown option --frobnicate"},
        {{"scan", "--bogus"}, 2, "", "unknown option --bogus\nTry 'dezizavure scan --help'."},
        {{"scan", "-r"}, 2, "", "unknown option -r"},
        {{"scan", "--dry-run"}, 2, "", "unknown option --dry-run"},
        {{"scan", "--root"}, 2, "", "--root needs a FOLDER"},
        {{"scan", "--root", "--json"}, 2, "", "--root needs a FOLDER"},
        {{"scan", "--root="}, 2, "", "--root needs a FOLDER"},
        {{"scan", "--root", "/a", "--root", "/b"}, 2, "", "--root is given more than once"},
        {{"scan", "--json=yes"}, 2, "", "--json takes no value"},
        {{"clean", "leftover"}, 2, "", "unexpected argument leftover"},
        {{"scan", "--", "--root", "/x"}, 2, "", "unexpected argument --root\n"},
        {{"scan", "-q", "-v"}, 2, "", "--quiet and --verbose exclude each other"},
        // One-letter forms bundle: each letter is an option of its own, until "--".
        {{"scan", "-qv"}, 2, "", "--quiet and --verbose exclude each other"},
        {{"scan", "-qx"}, 2, "", "unknown option -x"},
        {{"scan", "-q=1"}, 2, "", "--quiet takes no value"},
        {{"scan", "--", "-qv"}, 2, "", "unexpected argument -qv"},
        {{"scan", "-x"}, 2, "", "unknown option -x"},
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
        {{"scan", "--root", root}, 2, "", "a root other than / needs --home FOLDER or --all-users"},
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

// A caller that parses standard output gets one document whatever went wrong.
TEST(UsageTest, AnErrorOfAJsonRunIsStillOneDocument) {
    FixtureVolume volume;
    const std::string alice = volume.home("alice");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"frobnicate", "--json"}, "unknown command frobnicate"},
        {{"scan", "--bogus", "--json"}, "unknown option --bogus"},
        {{"scan", "--json", "--root"}, "--root needs a FOLDER"},
        {{"clean", "--json", "--all-users", "--home", alice},
         "--home and --all-users exclude each other"},
        {{"scan", "--json", "--root", volume.root() + "/missing", "--home", alice},
         "root folder " + volume.root() + "/missing does not exist"},
        {{"facts", "--json", "--facts-root"}, "--facts-root needs a FOLDER"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        nlohmann::json document = parseDocument(run.out);
        ASSERT_FALSE(document.is_discarded()) << run.out;
        EXPECT_EQ(document["verdict"], "error");
        EXPECT_EQ(document["error"], message);
        EXPECT_TRUE(run.err.starts_with("dezizavure: " + message + "\n")) << run.err;
    }
    // After "--" nothing is an option, --json included.
    ToolRun operand = runTool({"scan", "--", "--json"});
    EXPECT_EQ(operand.exitStatus, 2);
    EXPECT_EQ(operand.out, "");
}

// A report that cannot be written is a failed run, whatever it would have said, and the reason is
// told on standard error.
TEST(UsageTest, AReportThatCannotBeWrittenFailsTheRun) {
    FixtureVolume volume;
    volume.addOlyxA("alice");
    const std::vector<std::string> scan = {"scan", "--root", volume.root(), "--home",
                                           volume.home("alice")};
    std::vector<std::string> json = scan;
    json.push_back("--json");
    for (const auto& arguments : {scan, json, std::vector<std::string>{"--version"},
                                  std::vector<std::string>{"scan", "--help"}}) {
        SCOPED_TRACE(arguments.back());
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", DEZI_TOOL_PATH};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        ToolRun run = runProgram("/bin/sh", shell);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "dezizavure: write error: No space left on device\n");
    }
}
