// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Helps/KuHelps.h"
#include "Helps/getAdminPrivilege.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::readFile;

constexpr uid_t kNobody = 65534;

// Turns the calling (forked) process into an ordinary user, as a person starting the app is.
void becomeUnprivileged() {
    if (::geteuid() != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(99);
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            result.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    return result;
}

// Stand-ins for pkcheck and pkexec in a folder that an ordinary user can run and write.
class RelaunchFixture : public ::testing::Test {
  protected:
    RelaunchFixture() {
        fs::create_directories(tree / "tools");
        copyStandIn("pkcheck-standin.sh", "tools/pkcheck");
        copyStandIn("pkexec-standin.sh", "tools/pkexec");
        fs::permissions(tree.path(), fs::perms::all);
        fs::permissions(tree / "tools", fs::perms::all);
        settings.pkcheckProgram = tree / "tools/pkcheck";
        settings.pkexecProgram = tree / "tools/pkexec";
        settings.executable = "/opt/dezizavure/bin/dezizavure-gui";
    }

    void copyStandIn(const char* name, const char* relative) {
        fs::copy_file(fs::path(DEZI_TEST_PEERS_DIR) / name, tree / relative);
        fs::permissions(tree / relative, fs::perms::owner_all | fs::perms::group_exec |
                                             fs::perms::group_read | fs::perms::others_exec |
                                             fs::perms::others_read);
    }
    void pkcheckAnswers(int status) const {
        tree.write("tools/pkcheck.status", std::to_string(status));
    }
    std::vector<std::string> pkcheckCall() const { return lines(tree.read("tools/pkcheck.calls")); }
    std::vector<std::string> pkexecCall() const { return lines(tree.read("tools/pkexec.calls")); }

    TestSupport::TempTree tree;
    KuAuthorizationSettings settings;
};

using RelaunchDeathTest = RelaunchFixture;

TEST_F(RelaunchDeathTest, GrantedRightsStartTheExecutableThroughPkexecWithOnlyRootArgument) {
    pkcheckAnswers(0);
    EXPECT_EXIT(
        {
            becomeUnprivileged();
            KuHelps::runWithRoot(settings);
        },
        ::testing::ExitedWithCode(0), "");

    auto check = pkcheckCall();
    ASSERT_EQ(check.size(), 5u);
    EXPECT_EQ(check[0], "--action-id");
    EXPECT_EQ(check[1], "com.tolvane.dezizavure.run");
    EXPECT_EQ(check[2], "--process");
    EXPECT_EQ(check[4], "--allow-user-interaction");
    // The subject is the asking process itself: pid, start time, and the ordinary user's id.
    auto subject = check[3];
    auto pid = subject.substr(0, subject.find(','));
    EXPECT_EQ(std::count(subject.begin(), subject.end(), ','), 2);
    if (::geteuid() == 0) {
        EXPECT_TRUE(subject.ends_with("," + std::to_string(kNobody)));
    }

    // The process that pkcheck vouched for is the very parent of pkexec, and it waited for
    // pkexec to finish its part (the stand-in writes its record last).
    EXPECT_EQ(pkexecCall(), (std::vector<std::string>{settings.executable, "-root"}));
    EXPECT_EQ(tree.read("tools/pkexec.parent"), pid + "\n");
}

TEST_F(RelaunchDeathTest, RefusedOrDismissedRightsLogOnceStartNothingAndExitZero) {
    for (int status : {1, 3, 4}) {
        SCOPED_TRACE(status);
        pkcheckAnswers(status);
        EXPECT_EXIT(
            {
                becomeUnprivileged();
                KuHelps::runWithRoot(settings);
            },
            ::testing::ExitedWithCode(0),
            "Copy Rights Unsuccessful: " + std::to_string(status) + "\n");
        EXPECT_FALSE(tree.exists("tools/pkexec.calls"));
    }
}

TEST_F(RelaunchDeathTest, MissingOrUnrunnableToolsFailBeforeAskingAnyone) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"pkexec missing", [&] { settings.pkexecProgram = tree / "tools/absent"; },
         "Error Creating Initial Authorization: 2\n"},
        {"relative pkcheck", [&] { settings.pkcheckProgram = "pkcheck"; },
         "Error Creating Initial Authorization: 2\n"},
        {"pkcheck a folder", [&] { settings.pkcheckProgram = tree / "tools"; },
         "Error Creating Initial Authorization: 2\n"},
        {"pkcheck not executable",
         [&] {
             fs::permissions(tree / "tools/pkcheck",
                             fs::perms::owner_read | fs::perms::others_read);
         },
         "Error Creating Initial Authorization: 13\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = settings;
        c.spoil();
        EXPECT_EXIT(
            {
                becomeUnprivileged();
                KuHelps::runWithRoot(settings);
            },
            ::testing::ExitedWithCode(0), c.log);
        EXPECT_FALSE(tree.exists("tools/pkcheck.calls"));
        EXPECT_FALSE(tree.exists("tools/pkexec.calls"));
        settings = saved;
        fs::permissions(tree / "tools/pkcheck",
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
}

// The relaunch says which stage stopped it and with what code, so the app can tell the user.
TEST_F(RelaunchDeathTest, AFailedRelaunchSaysWhichStageStoppedItAndWhy) {
    using Stage = KuElevationFailure::Stage;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string expected;  // "stage code", or "none" when the program was started
    };
    const std::vector<Case> cases = {
        {"granted", [&] { pkcheckAnswers(0); }, "none"},
        {"pkexec missing", [&] { settings.pkexecProgram = tree / "tools/absent"; },
         std::to_string(static_cast<int>(Stage::ToolsUnusable)) + " 2"},
        {"refused", [&] { pkcheckAnswers(1); },
         std::to_string(static_cast<int>(Stage::RightsNotGranted)) + " 1"},
        {"dismissed", [&] { pkcheckAnswers(3); },
         std::to_string(static_cast<int>(Stage::RightsNotGranted)) + " 3"},
        {"pkexec dismissed",
         [&] {
             pkcheckAnswers(0);
             tree.write("tools/pkexec.status", "126");
         },
         std::to_string(static_cast<int>(Stage::LaunchFailed)) + " 126"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = settings;
        c.arrange();
        const std::string answer = tree / "answer";
        EXPECT_EXIT(
            {
                becomeUnprivileged();
                auto failure = relaunchWithAdminPrivilege("-root", settings);
                std::ofstream(answer)
                    << (failure ? std::to_string(static_cast<int>(failure->stage)) + " " +
                                      std::to_string(failure->code)
                                : std::string("none"));
                ::_exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(tree.read("answer"), c.expected);
        settings = saved;
        std::filesystem::remove(tree / "tools/pkexec.status");
    }
}

TEST_F(RelaunchFixture, PrivilegedProcessNeedsNoAuthorization) {
    if (!KuHelps::checkRunWithRoot()) GTEST_SKIP() << "the tests do not run as root";
    settings.pkcheckProgram = tree / "tools/absent";
    EXPECT_TRUE(getAdminPrivilege("-root", settings));
    EXPECT_FALSE(tree.exists("tools/pkcheck.calls"));
    EXPECT_FALSE(tree.exists("tools/pkexec.calls"));
}

TEST(CheckRunWithRootDeathTest, OrdinaryUserIsNotPrivileged) {
    EXPECT_EXIT(
        {
            becomeUnprivileged();
            ::_exit(KuHelps::checkRunWithRoot() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
