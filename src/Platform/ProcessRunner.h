// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Problem.h"

namespace Platform {

// How a program run ended: its status as ProcessRunner::run gives it, and what went wrong (nothing
// when it ran and exited 0).
struct ProcessOutcome {
    int status = -1;
    std::optional<Problem> failure;

    bool succeeded() const { return !failure; }
};

// Starts a program directly (never through a shell) with an argument vector and waits for it.
class ProcessRunner {
  public:
    // The exit status, 128 + signal number when it was killed, or -1 when it could not start.
    static int run(const std::string& program, const std::vector<std::string>& arguments);
    static ProcessOutcome runForOutcome(const std::string& program,
                                        const std::vector<std::string>& arguments);
};

}  // namespace Platform
