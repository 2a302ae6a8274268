#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"
#include "TreeFingerprint.h"

using namespace CliTest;

namespace {

// In name order, as the parsed document lists them.
const std::vector<std::string> kCleanMembers = {"dry_run",   "failure_reasons",  "infected_files",
                                                "remaining", "removal_failures", "target",
                                                "threats",   "unexamined",       "verdict"};

class CleanCommandTest : public ::testing::Test {
  protected:
    FixtureVolume volume;
    std::string alice = volume.home("alice");
    std::string offlineNotice = "launchctl steps are skipped: " + volume.root() +
                                " is an offline volume without a service manager.\n";

    std::vector<std::string> cleanAlice(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments = {"clean", "--root", volume.root(), "--home", alice};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // Every kind of file a removal deletes, repairs or sweeps.
    void infect() const {
        volume.addOlyxA("alice");
        volume.addSafariInjection();
        volume.addLaunchdConf();
        volume.addLaunchServicesCache();
    }
    void expectRemoved() const {
        EXPECT_FALSE(volume.exists("~alice/Library/LaunchAgents/www.google.com.tstart.plist"));
        EXPECT_FALSE(volume.exists("/Library/Application Support/google/startp"));
        EXPECT_FALSE(volume.exists("/Users/Shared/lib.dylib"));
        EXPECT_FALSE(volume.exists("/etc/launchd.conf"));
        EXPECT_FALSE(
            volume.exists("/var/folders/ab/xyz/C/com.apple.LaunchServices-034501.csstore"));
        // The browser is repaired, not deleted.
        std::string safari =
            TestSupport::readFile(volume.host("/Applications/Safari.app/Contents/Info.plist"));
        EXPECT_EQ(safari.find("LSEnvironment"), std::string::npos) << safari;
        EXPECT_NE(safari.find("CFBundleName"), std::string::npos) << safari;
    }
};

}  // namespace

TEST_F(CleanCommandTest, JsonRemovesEverythingAndReportsNothingRemains) {
    infect();
    ToolRun run = runTool(cleanAlice({"--json"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json document = parseDocument(run.out);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    EXPECT_EQ(memberNames(document), kCleanMembers);
    EXPECT_EQ(document["verdict"], "clean");
    EXPECT_EQ(document["infected_files"], 5);
    EXPECT_EQ(threatsOf(document["threats"]).size(), 2u);
    EXPECT_EQ(document["removal_failures"], nlohmann::json::array());
    EXPECT_EQ(document["remaining"], nlohmann::json::object());
    EXPECT_EQ(document["dry_run"], false);
    EXPECT_EQ(occurrences(run.err, offlineNotice), 1u) << run.err;
    expectRemoved();
}

TEST_F(CleanCommandTest, HumanFormTellsWhatWasFoundAndThatNothingRemains) {
    infect();
    ToolRun run = runTool(cleanAlice());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(occurrences(run.out, offlineNotice), 1u) << run.out;
    EXPECT_NE(run.out.find("Found:\n  OSX/Flashback\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Infected files: 5\n\nRemoval failures: none\nRemaining: nothing\n"
                           "Verdict: clean\n"),
              std::string::npos)
        << run.out;
    expectRemoved();
}

TEST_F(CleanCommandTest, CleanVolumeNeedsNothingRemoved) {
    for (bool json : {false, true}) {
        ToolRun run = runTool(
            cleanAlice(json ? std::vector<std::string>{"--json"} : std::vector<std::string>{}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        if (json) {
            nlohmann::json document = parseDocument(run.out);
            ASSERT_FALSE(document.is_discarded()) << run.out;
            EXPECT_EQ(document["verdict"], "clean");
            EXPECT_EQ(document["threats"], nlohmann::json::object());
            EXPECT_EQ(document["infected_files"], 0);
        } else {
            EXPECT_NE(run.out.find("Found: nothing\nInfected files: 0\n"), std::string::npos)
                << run.out;
        }
    }
}

TEST_F(CleanCommandTest, DryRunShowsTheRemovalAndChangesNoByte) {
    infect();
    const std::string before = treeFingerprint(volume.tree().path());
    const std::string agent = alice + "/Library/LaunchAgents/www.google.com.tstart.plist";
    const std::string safari = volume.host("/Applications/Safari.app/Contents/Info.plist");
    const std::string plan =
        "Dry run: nothing was changed. A removal would:\n"
        "  delete " +
        volume.host("/Library/Application Support/google/startp") +
        "\n"
        "  delete " +
        agent +
        "\n"
        "  repair " +
        safari +
        ": remove LSEnvironment\n"
        "  delete " +
        volume.host("/Users/Shared/lib.dylib") +
        "\n"
        "  delete " +
        volume.host("/etc/launchd.conf") +
        "\n"
        "  delete the Launch Services caches below " +
        volume.host("/var/folders") + "\n";

    ToolRun human = runTool(cleanAlice({"--dry-run"}));
    EXPECT_EQ(human.exitStatus, 1) << human.err;
    EXPECT_NE(human.out.find(plan), std::string::npos) << human.out;
    EXPECT_EQ(occurrences(human.out, offlineNotice), 1u) << human.out;
    EXPECT_EQ(treeFingerprint(volume.tree().path()), before);

    ToolRun json = runTool(cleanAlice({"--dry-run", "--json"}));
    EXPECT_EQ(json.exitStatus, 1) << json.err;
    nlohmann::json document = parseDocument(json.out);
    ASSERT_FALSE(document.is_discarded()) << json.out;
    EXPECT_EQ(document["dry_run"], true);
    EXPECT_EQ(document["verdict"], "infected");
    EXPECT_EQ(document["remaining"], document["threats"]);
    EXPECT_EQ(document["removal_failures"], nlohmann::json::array());
    // The plan is for people: it goes beside the document.
    EXPECT_NE(json.err.find(plan), std::string::npos) << json.err;
    EXPECT_EQ(treeFingerprint(volume.tree().path()), before);
}

TEST_F(CleanCommandTest, AllUsersCleansEveryHome) {
    infect();
    std::string bob = volume.home("bob");
    volume.addEnvironmentInjection("bob", "/Users/bob/.libx.dylib");
    volume.addHiddenService("~bob/Library/LaunchAgents/com.java.update.plist",
                            "/Users/bob/.jupdate");

    ToolRun run = runTool({"clean", "--root", volume.root(), "--all-users", "--json"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json document = parseDocument(run.out);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    EXPECT_EQ(document["infected_files"], 9);
    EXPECT_EQ(document["remaining"], nlohmann::json::object());
    EXPECT_EQ(occurrences(run.err, offlineNotice), 1u) << run.err;
    expectRemoved();
    EXPECT_FALSE(volume.exists("~bob/Library/LaunchAgents/com.java.update.plist"));
    EXPECT_FALSE(volume.exists("/Users/bob/.jupdate"));
    EXPECT_FALSE(volume.exists("/Users/bob/.libx.dylib"));
    std::string environment = TestSupport::readFile(bob + "/.MacOSX/environment.plist");
    EXPECT_EQ(environment.find("DYLD_INSERT_LIBRARIES"), std::string::npos) << environment;
    EXPECT_NE(environment.find("LANG"), std::string::npos) << environment;
}

// An operating-system file is never deleted, so its removal fails; a daemon whose folder leads into
// /System is never deleted either, so the scan after the removal still finds it.
static void addStubbornInfection(const FixtureVolume& volume) {
    volume.addSafariInjection("/usr/lib/libinject.dylib");
    volume.tree().mkdir("mac/System/Library/LaunchDaemons");
    volume.tree().mkdir("mac/Library");
    std::filesystem::create_directory_symlink("../System/Library/LaunchDaemons",
                                              volume.host("/Library/LaunchDaemons"));
    volume.addHiddenService("/Library/LaunchDaemons/com.x.plist", "/Library/.hiddend");
}

TEST(CleanFailureTest, FailuresAndWhatRemainsAreReported) {
    for (bool json : {true, false}) {
        FixtureVolume volume;
        addStubbornInfection(volume);
        const std::string library = volume.host("/usr/lib/libinject.dylib");
        const std::string program = volume.host("/Library/.hiddend");
        const std::string daemon = volume.host("/Library/LaunchDaemons/com.x.plist");
        std::vector<std::string> arguments = {"clean", "--root", volume.root(), "--home",
                                              volume.home("alice")};
        if (json) arguments.push_back("--json");

        ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        if (json) {
            nlohmann::json document = parseDocument(run.out);
            ASSERT_FALSE(document.is_discarded()) << run.out;
            EXPECT_EQ(document["verdict"], "infected");
            EXPECT_EQ(document["removal_failures"], nlohmann::json({library}));
            EXPECT_EQ(threatsOf(document["remaining"]),
                      Threats({{"OSX/Flashback", {program, daemon, library}}}));
            EXPECT_EQ(document["failure_reasons"][library],
                      "a file of the operating system is never deleted");
        } else {
            EXPECT_NE(
                run.out.find("Removal failures:\n  " + library +
                             ": a file of the operating system is never deleted"
                             "\nRemaining:\n  OSX/Flashback\n    " +
                             program + "  (absent)\n    " + daemon + "  (291 B)\n    " + library),
                std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("Verdict: infected\n"), std::string::npos) << run.out;
        }
    }
}
