#include <gtest/gtest.h>

#include <pwd.h>

#include <filesystem>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "ToolRunner.h"
#include "TreeFingerprint.h"

using namespace CliTest;

namespace {

// `clean` must refuse before it changes, or even scans, anything.
class CleanRightsTest : public ::testing::Test {
  protected:
    CleanRightsTest() {
        volume.addOlyxA("alice");
        volume.addLaunchdConf();
    }

    std::vector<std::string> clean(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments = {"clean", "--root", volume.root(), "--home", alice};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    static uid_t nobody() {
        passwd* entry = ::getpwnam("nobody");
        return entry ? entry->pw_uid : 65534;
    }

    FixtureVolume volume;
    std::string alice = volume.home("alice");
};

bool setupFailed(const ToolRun& run) {
    return run.exitStatus == kSetupFailed && run.err.starts_with("setup failed");
}

}  // namespace

TEST_F(CleanRightsTest, ReadOnlyVolumeIsRefused) {
    RunOptions readOnly{.readOnlyFolder = volume.root()};
    ToolRun run = runTool(clean(), readOnly);
    if (setupFailed(run)) GTEST_SKIP() << "no private mount namespace here: " << run.err;
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "dezizavure: " + volume.root() +
                           " is on a volume mounted read-only; nothing was changed\n");
    EXPECT_EQ(run.out, "");

    // A script that reads the document learns why, too.
    ToolRun json = runTool(clean({"--json"}), readOnly);
    EXPECT_EQ(json.exitStatus, 2);
    EXPECT_EQ(parseDocument(json.out)["error"],
              volume.root() + " is on a volume mounted read-only; nothing was changed");

    // A dry run changes nothing, so a read-only volume is fine for it.
    ToolRun dryRun = runTool(clean({"--dry-run"}), readOnly);
    EXPECT_EQ(dryRun.exitStatus, 1) << dryRun.err;
}

TEST_F(CleanRightsTest, UserWithoutWriteRightsIsRefusedAndNothingChanges) {
    // Readable for everyone, writable only for root, which owns it all.
    std::filesystem::permissions(volume.tree().path(), std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::group_exec |
                                                           std::filesystem::perms::others_read |
                                                           std::filesystem::perms::others_exec);
    const std::string before = treeFingerprint(volume.tree().path());
    RunOptions asNobody{.user = nobody()};

    ToolRun run = runTool(clean({"--verbose"}), asNobody);
    if (setupFailed(run)) GTEST_SKIP() << "cannot run the tool as nobody here: " << run.err;
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("dezizavure: no rights to change " + volume.root()), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("[RoZize]"), std::string::npos)
        << "scanned before refusing: " << run.err;
    EXPECT_EQ(run.out, "");

    ToolRun dryRun = runTool(clean({"--dry-run"}), asNobody);
    EXPECT_EQ(dryRun.exitStatus, 1) << dryRun.err;
    EXPECT_EQ(treeFingerprint(volume.tree().path()), before);
}

TEST_F(CleanRightsTest, UnreadableRootIsAnError) {
    // The temporary folder is the root's alone.
    ToolRun run = runTool({"scan", "--root", volume.root(), "--home", alice}, {.user = nobody()});
    if (setupFailed(run)) GTEST_SKIP() << "cannot run the tool as nobody here: " << run.err;
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("dezizavure: cannot read root folder " + volume.root() + ": "),
              std::string::npos)
        << run.err;
}
