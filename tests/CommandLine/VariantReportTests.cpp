// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"
#include "TreeFingerprint.h"

using namespace CliTest;
using namespace TestSupport;

namespace {

const std::string kSystemTstart = "/Library/LaunchAgents/www.google.com.tstart.plist";
const std::string kSystemStartp = "/Library/Application Support/google/startp";
const std::string kSystemPubSab = "/Library/LaunchAgents/com.apple.PubSabAgent.plist";

// A volume of three homes with Olyx.A installed for every user, a system-wide list under
// Sabpab.A's name that starts someone's own tool, and one home's list under Olyx.A's name that
// starts something else.
class VariantReportTest : public ::testing::Test {
  protected:
    VariantReportTest() {
        volume.write(kSystemTstart, xmlPlist(plistString("Program", kSystemStartp)));
        volume.write(kSystemStartp, "olyx");
        volume.write(kSystemPubSab, xmlPlist(plistString("Program", "/usr/local/bin/pubsub")));
        volume.write("~bob/Library/LaunchAgents/www.google.com.tstart.plist",
                     xmlPlist(plistString("Program", "/Applications/Tstart.app/tstart")));
    }

    ToolRun run(const std::vector<std::string>& command) const {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--root", volume.root(), "--all-users"});
        return runTool(arguments);
    }
    nlohmann::json expectedSuspects() const {
        return nlohmann::json::array(
            {{{"path", volume.host(kSystemPubSab)},
              {"program", "/usr/local/bin/pubsub"},
              {"threats", {"OSX/Sabpab.A"}},
              {"kind", "unknown program"}},
             {{"path", bob + "/Library/LaunchAgents/www.google.com.tstart.plist"},
              {"program", "/Applications/Tstart.app/tstart"},
              {"threats", {"OSX/Olyx.A"}},
              {"kind", "unknown program"}}});
    }

    FixtureVolume volume;
    std::string alice = volume.home("alice");
    std::string bob = volume.home("bob");
    std::string carol = volume.home("carol");
};

}  // namespace

TEST_F(VariantReportTest, SystemWideListIsReportedOnceOverThreeHomes) {
    ToolRun scan = run({"scan", "--json"});
    EXPECT_EQ(scan.exitStatus, 1) << scan.err;
    nlohmann::json document = parseDocument(scan.out);
    ASSERT_FALSE(document.is_discarded()) << scan.out;
    EXPECT_EQ(document["target"]["homes"], nlohmann::json({alice, bob, carol}));
    EXPECT_EQ(threatsOf(document["threats"]),
              (Threats{{"OSX/Olyx.A", {volume.host(kSystemTstart), volume.host(kSystemStartp)}}}));
    EXPECT_EQ(document["infected_files"], 2);
    EXPECT_EQ(document["suspects"], expectedSuspects());

    ToolRun human = run({"scan"});
    EXPECT_EQ(human.exitStatus, 1) << human.err;
    EXPECT_EQ(occurrences(human.out, volume.host(kSystemTstart)), 1u) << human.out;
    EXPECT_NE(human.out.find("Suspect lists (left in place; they bear a trojan's name but start an "
                             "unknown program):\n  " +
                             volume.host(kSystemPubSab) +
                             "\n    starts /usr/local/bin/pubsub\n"
                             "    named like the list of OSX/Sabpab.A\n"),
              std::string::npos)
        << human.out;
    EXPECT_EQ(occurrences(human.out, volume.host(kSystemPubSab)), 1u) << human.out;
    EXPECT_NE(human.out.find("Next: look at the suspect lists"), std::string::npos) << human.out;
}

TEST_F(VariantReportTest, CleanRemovesTheVariantOnceAndLeavesTheSuspects) {
    ToolRun clean = run({"clean", "--json"});
    EXPECT_EQ(clean.exitStatus, 0) << clean.err;
    nlohmann::json document = parseDocument(clean.out);
    ASSERT_FALSE(document.is_discarded()) << clean.out;
    std::vector<std::string> deleted;
    for (const auto& action : document["actions"]) {
        if (action["action"] == "delete") deleted.push_back(action["path"]);
        EXPECT_EQ(action["result"], "done") << action;
    }
    EXPECT_EQ(deleted,
              (std::vector<std::string>{volume.host(kSystemStartp), volume.host(kSystemTstart)}));
    EXPECT_EQ(document["suspects"], expectedSuspects());
    EXPECT_EQ(document["remaining"], nlohmann::json::object());
    EXPECT_FALSE(volume.exists(kSystemTstart));
    EXPECT_FALSE(volume.exists(kSystemStartp));
    EXPECT_TRUE(volume.exists(kSystemPubSab));
    EXPECT_TRUE(volume.exists("~bob/Library/LaunchAgents/www.google.com.tstart.plist"));

    ToolRun human = run({"clean"});
    EXPECT_EQ(human.exitStatus, 0) << human.err;
    EXPECT_NE(human.out.find("Suspect lists"), std::string::npos) << human.out;
}

TEST_F(VariantReportTest, APayloadLeftAloneIsDeletedWithItsRole) {
    volume.write("~carol/Library/Preferences/Preferences.dylib", "library");
    ToolRun dryRun = run({"clean", "--dry-run", "--json"});
    nlohmann::json document = parseDocument(dryRun.out);
    ASSERT_FALSE(document.is_discarded()) << dryRun.out;
    EXPECT_EQ(threatsOf(document["threats"])["OSX/Flashback"],
              (std::vector<std::string>{carol + "/Library/Preferences/Preferences.dylib"}));
    bool planned = false;
    for (const auto& step : document["plan"]) {
        if (step["path"] != carol + "/Library/Preferences/Preferences.dylib") continue;
        planned = step["action"] == "delete" && step["role"] == "payload without a starter" &&
                  step["result"] == "planned";
    }
    EXPECT_TRUE(planned) << document["plan"];
}

// What a fleet script sees of the second round: a form that was only a suspect is now an infected
// verdict, and the clean leaves a volume that scans clean.
TEST(FleetVerdictTest, SabpabForEveryUserIsInfectedAndACleanLeavesNothing) {
    FixtureVolume volume;
    const std::string alice = volume.home("alice");
    const std::string pfile = "/Library/Preferences/com.apple.PubSabAgent.pfile";
    volume.write(kSystemPubSab, xmlPlist(plistString("Program", pfile)));
    volume.write(pfile, "sabpab");
    volume.write("/Library/Preferences/com.apple.loginwindow.plist", xmlPlist(""));
    const std::vector<std::string> target = {"--root", volume.root(), "--home", alice, "--json"};
    auto run = [&](std::vector<std::string> command) {
        command.insert(command.end(), target.begin(), target.end());
        return runTool(command);
    };

    ToolRun scan = run({"scan"});
    EXPECT_EQ(scan.exitStatus, 1) << scan.err;
    nlohmann::json document = parseDocument(scan.out);
    EXPECT_EQ(document["verdict"], "infected");
    EXPECT_EQ(threatsOf(document["threats"]),
              (Threats{{"OSX/Sabpab.A", {volume.host(kSystemPubSab), volume.host(pfile)}}}));
    EXPECT_EQ(document["suspects"], nlohmann::json::array());

    ToolRun clean = run({"clean"});
    EXPECT_EQ(clean.exitStatus, 0) << clean.err << clean.out;
    ToolRun again = run({"scan"});
    EXPECT_EQ(again.exitStatus, 0) << again.out;
    EXPECT_EQ(parseDocument(again.out)["verdict"], "clean");
    EXPECT_TRUE(volume.exists("/Library/Preferences/com.apple.loginwindow.plist"));
}

// A developer's Guard Malloc, as its manual page sets it, for the session and for one
// application: a clean verdict that names the settings as suspects, and a clean that changes
// nothing and succeeds.
TEST(FleetVerdictTest, GuardMallocIsACleanVerdictWithSuspectsAndACleanChangesNothing) {
    FixtureVolume volume;
    const std::string alice = volume.home("alice");
    const std::string guardMalloc = "/usr/lib/libgmalloc.dylib";
    const std::string environment = "~alice/.MacOSX/environment.plist";
    const std::string application = "/Applications/Memory Test.app/Contents/Info.plist";
    volume.write(environment, xmlPlist(plistString("DYLD_INSERT_LIBRARIES", guardMalloc)));
    volume.write(
        application,
        xmlPlist(plistString("CFBundleName", "Memory Test") + "<key>LSEnvironment</key><dict>" +
                 plistString("DYLD_INSERT_LIBRARIES", guardMalloc) + "</dict>"));
    volume.write(guardMalloc, "Apple's Guard Malloc");
    const std::string before = treeFingerprint(volume.root());
    const std::vector<std::string> target = {"--root", volume.root(), "--home", alice};
    auto run = [&](std::vector<std::string> command) {
        command.insert(command.end(), target.begin(), target.end());
        return runTool(command);
    };
    auto suspect = [&](const std::string& path) {
        return nlohmann::json{{"path", volume.host(path)},
                              {"program", nullptr},
                              {"threats", {"OSX/Flashback"}},
                              {"kind", "system libraries"},
                              {"libraries", guardMalloc}};
    };

    ToolRun scan = run({"scan", "--json"});
    EXPECT_EQ(scan.exitStatus, 0) << scan.err;
    nlohmann::json document = parseDocument(scan.out);
    EXPECT_EQ(document["verdict"], "clean");
    EXPECT_EQ(document["threats"], nlohmann::json::object());
    EXPECT_EQ(document["suspects"],
              nlohmann::json::array({suspect(application), suspect(environment)}));

    ToolRun human = run({"scan"});
    EXPECT_EQ(human.exitStatus, 0) << human.err;
    EXPECT_NE(human.out.find("Suspect settings (left in place; they inject libraries as "
                             "OSX/Flashback does, but only files of the operating system, as a "
                             "developer's Guard Malloc does):\n  " +
                             volume.host(application) + "\n    injects " + guardMalloc + "\n"),
              std::string::npos)
        << human.out;
    EXPECT_NE(human.out.find("Verdict: clean\n"), std::string::npos) << human.out;

    ToolRun clean = run({"clean", "--json"});
    EXPECT_EQ(clean.exitStatus, 0) << clean.err << clean.out;
    nlohmann::json cleaned = parseDocument(clean.out);
    EXPECT_EQ(cleaned["verdict"], "clean");
    EXPECT_EQ(cleaned["removal_failures"], nlohmann::json::array());
    EXPECT_EQ(cleaned["suspects"], document["suspects"]);
    EXPECT_EQ(treeFingerprint(volume.root()), before);
}
