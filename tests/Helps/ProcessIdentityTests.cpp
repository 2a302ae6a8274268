// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Helps/ProcessIdentity.h"
#include "TempTree.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A running program whose file name is hostile to a naive reading of /proc/PID/stat.
class OddlyNamedProcess {
  public:
    OddlyNamedProcess(const TestSupport::TempTree& tree, const std::string& name) {
        program_ = tree / name;
        fs::copy_file("/bin/sleep", program_);
        char* argv[] = {program_.data(), const_cast<char*>("30"), nullptr};
        if (::posix_spawn(&pid_, program_.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }
    ~OddlyNamedProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    std::string program_;
    pid_t pid_ = -1;
};

TEST(ProcessIdentityTest, NamesWithBlanksAndParenthesesDoNotShiftTheFields) {
    TestSupport::TempTree tree;
    for (const std::string name : {"plain", "we) ird (n 1 2", ") 9 9 9 9 9 9"}) {
        SCOPED_TRACE(name);
        OddlyNamedProcess process(tree, name);
        ASSERT_GT(process.pid(), 0);
        EXPECT_EQ(Helps::processCommandName(process.pid()), name.substr(0, 15));
        auto start = Helps::processStartTime(process.pid());
        ASSERT_TRUE(start.has_value());
        // Started after this test process, so never earlier.
        EXPECT_GE(*start, *Helps::processStartTime(::getpid()));
    }
}

TEST(ProcessIdentityTest, SubjectNamesThisProcessAndAGoneProcessHasNoIdentity) {
    auto subject = Helps::polkitSubjectOfThisProcess();
    ASSERT_TRUE(subject.has_value());
    EXPECT_EQ(*subject, std::to_string(::getpid()) + "," +
                            std::to_string(*Helps::processStartTime(::getpid())) + "," +
                            std::to_string(::getuid()));

    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(Helps::processStartTime(child).has_value());
    EXPECT_FALSE(Helps::processCommandName(child).has_value());
}

}  // namespace
