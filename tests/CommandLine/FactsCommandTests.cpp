// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>

#include "JsonDocument.h"
#include "TempTree.h"
#include "ToolRunner.h"

using namespace CliTest;

namespace {

// A machine whose facts all come from a fixture tree given with --facts-root.
struct FactsMachine {
    FactsMachine() {
        tree.write("proc/stat", "cpu  1 2 3 4\nbtime 1333238400\nprocesses 5\n");
        tree.write("sys/class/dmi/id/product_serial", "C02GK1ABDV7M\n");
        tree.write("sys/class/dmi/id/product_name", "MacBookPro8,1\n");
        tree.write("etc/os-release", "NAME=\"Mac\"\nVERSION_ID=\"10.7.3\"\n");
    }
    TestSupport::TempTree tree;
};

TEST(FactsCommandTest, ReportsEveryFactInBothForms) {
    FactsMachine machine;
    ToolRun json = runTool({"facts", "--json", "--facts-root", machine.tree.path()});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    auto document = parseDocument(json.out);
    for (const char* envelopeMember : {"schema_version", "tool", "started", "finished", "host"}) {
        document.erase(envelopeMember);
    }
    EXPECT_EQ(document, nlohmann::json::parse(R"({
        "boot_time": {"iso8601": "2012-04-01T00:00:00Z", "seconds": 1333238400},
        "serial_number": "C02GK1ABDV7M", "model": "MacBookPro8,1", "system_version": "10.7.3"})"));

    ToolRun human = runTool({"facts", "--facts-root", machine.tree.path()});
    ASSERT_EQ(human.exitStatus, 0);
    for (const char* line :
         {"Boot time:       2012-04-01T00:00:00Z (1333238400)\n", "Serial number:   C02GK1ABDV7M\n",
          "Model:           MacBookPro8,1\n", "System version:  10.7.3\n"}) {
        EXPECT_NE(human.out.find(line), std::string::npos) << line << human.out;
    }
}

TEST(FactsCommandTest, MissingFactsAreAbsentNotErrors) {
    TestSupport::TempTree empty;
    ToolRun json = runTool({"facts", "--json", "--verbose", "--facts-root", empty.path()});
    EXPECT_EQ(json.exitStatus, 0);
    auto document = parseDocument(json.out);
    EXPECT_TRUE(document["boot_time"].is_null());
    EXPECT_TRUE(document["serial_number"].is_null());
    EXPECT_TRUE(document["model"].is_null());
    EXPECT_EQ(document["system_version"], "0.0.0");
    // Why a fact is missing is the log's business, on standard error when asked for.
    EXPECT_NE(json.err.find("get platform expert device sevice fail"), std::string::npos);

    ToolRun human = runTool({"facts", "--facts-root", empty.path()});
    EXPECT_NE(human.out.find("Serial number:   absent\n"), std::string::npos) << human.out;
}

TEST(FactsCommandTest, UnknownOptionIsAUsageError) {
    ToolRun run = runTool({"facts", "--root", "/"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option --root\nTry 'dezizavure facts --help'."),
              std::string::npos)
        << run.err;
}

// The facts come from files; what they hold must not reach the terminal as control sequences,
// while JSON carries them exactly (its writer escapes them).
TEST(FactsCommandTest, ControlCharactersInFactsAreEscapedForTheTerminal) {
    FactsMachine machine;
    machine.tree.write("sys/class/dmi/id/product_serial", "C02\x1b[2J\xc2\x9bX\n");
    machine.tree.write("sys/class/dmi/id/product_name", "Mac\rForged line\n");
    machine.tree.write("etc/os-release", "VERSION_ID=\"10.7\x7f\"\n");

    ToolRun human = runTool({"facts", "--facts-root", machine.tree.path()});
    ASSERT_EQ(human.exitStatus, 0) << human.err;
    EXPECT_NE(human.out.find("Serial number:   C02\\x1b[2J\\u009bX\n"), std::string::npos)
        << human.out;
    EXPECT_NE(human.out.find("Model:           Mac\\x0dForged line\n"), std::string::npos)
        << human.out;
    EXPECT_EQ(human.out.find('\x1b'), std::string::npos);

    ToolRun json = runTool({"facts", "--json", "--facts-root", machine.tree.path()});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_EQ(parseDocument(json.out)["serial_number"], "C02\x1b[2J\xc2\x9bX");
}

TEST(FactsCommandTest, BootTimesAfterTheNanosecondRangeKeepTheirDate) {
    FactsMachine machine;
    machine.tree.write("proc/stat", "cpu  1 2 3 4\nbtime 10000000000\n");
    ToolRun json = runTool({"facts", "--json", "--facts-root", machine.tree.path()});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_EQ(
        parseDocument(json.out)["boot_time"],
        nlohmann::json::parse(R"({"iso8601": "2286-11-20T17:46:40Z", "seconds": 10000000000})"));

    machine.tree.write("proc/stat", "btime 9223372036854775807\n");
    json = runTool({"facts", "--json", "--verbose", "--facts-root", machine.tree.path()});
    EXPECT_TRUE(parseDocument(json.out)["boot_time"].is_null());
    EXPECT_NE(json.err.find("boot time out of range"), std::string::npos) << json.err;
}

TEST(FactsCommandTest, ANamedPipeInPlaceOfAFactDoesNotStallTheCommand) {
    FactsMachine machine;
    std::filesystem::remove(machine.tree / "proc/stat");
    ASSERT_EQ(::mkfifo((machine.tree / "proc/stat").c_str(), 0644), 0);
    ToolRun human = runTool({"facts", "--verbose", "--facts-root", machine.tree.path()});
    EXPECT_EQ(human.exitStatus, 0);
    EXPECT_NE(human.out.find("Boot time:       absent\n"), std::string::npos) << human.out;
    EXPECT_NE(human.err.find("is a named pipe, not read"), std::string::npos) << human.err;
}

}  // namespace
