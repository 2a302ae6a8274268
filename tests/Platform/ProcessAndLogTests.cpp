// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <syslog.h>

#include <utility>

#include "LaunchctlRecorder.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/LaunchctlRunner.h"
#include "Platform/ProcessRunner.h"
#include "TempTree.h"

namespace {

TEST(ProcessRunner, RunsWithoutAShellAndReportsTheExitStatus) {
    TestSupport::TempTree tree;
    TestSupport::LaunchctlRecorder recorder(tree);
    EXPECT_EQ(Platform::ProcessRunner::run(recorder.program(), {"a b", "$(touch x)", "*"}), 0);
    EXPECT_EQ(recorder.calls(),
              (std::vector<std::vector<std::string>>{{"a b", "$(touch x)", "*"}}));
    EXPECT_EQ(Platform::ProcessRunner::run("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(Platform::ProcessRunner::run(tree / "missing-program", {}), -1);
}

TEST(LaunchctlRunner, OfflineRunnerRunsNothing) {
    TestSupport::TempTree tree;
    TestSupport::LaunchctlRecorder recorder(tree);
    Platform::LaunchctlRunner::offline().unload("/x");
    Platform::LaunchctlRunner(recorder.program()).unload("/Library/Launch Agents/x.plist");
    EXPECT_EQ(
        recorder.calls(),
        (std::vector<std::vector<std::string>>{{"unload", "/Library/Launch Agents/x.plist"}}));
}

TEST(DiagnosticLog, FillsEachObjectPlaceholderInOrder) {
    EXPECT_EQ(Platform::formatObjects("[RoZize] detect %@ - %@", {"a", "b%@"}),
              "[RoZize] detect a - b%@");
    EXPECT_EQ(Platform::formatObjects("%@ and %@", {"only"}), "only and %@");
    Platform::LogCapture capture;
    Platform::DiagnosticLog::writeFormat("[RoZize] unload - %@", {"/x"});
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[RoZize] unload - /x"});
}

TEST(DiagnosticLog, LevelledLinesKeepTheirLevelInSyslog) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"[ERROR] [CkuGetMachineModel] no model", LOG_ERR},
        {"[WARN] [CkuGetBootTime] late", LOG_WARNING},
        {"[INFO] read", LOG_INFO},
        {"[RoZize] detect /x", LOG_NOTICE},
        {"[ERROR]without a space", LOG_NOTICE},
        {"  [ERROR] indented", LOG_NOTICE},
        {"", LOG_NOTICE},
    };
    for (const auto& [line, priority] : cases) {
        EXPECT_EQ(Platform::syslogPriority(line), priority) << line;
    }
}

}  // namespace
