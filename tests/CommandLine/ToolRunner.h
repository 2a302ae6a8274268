// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace CliTest {

struct ToolRun {
    int exitStatus = -1;  // 128 + signal when the program was killed by one
    std::string out;
    std::string err;
};

struct RunOptions {
    // Runs the program as this user (the test runs as root).
    std::optional<uid_t> user = std::nullopt;
    // Runs the program in a mount namespace of its own in which this folder is bound onto itself
    // read-only; the test's own view of the folder is unchanged.
    std::optional<std::string> readOnlyFolder = std::nullopt;
};

// The exit status a child reports when it could not set up what RunOptions asked for.
inline constexpr int kSetupFailed = 125;

ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const RunOptions& options = {});

// The dezizavure binary built with the tests; run as another user, a copy of it that this user
// can reach wherever the build tree lies. A JSON document it writes (a --json run) is checked
// against the published schema, and a problem fails the calling test.
ToolRun runTool(const std::vector<std::string>& arguments, const RunOptions& options = {});

}  // namespace CliTest
