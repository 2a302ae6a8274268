// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Problem.h"

namespace Platform {

// Runs the service manager's command-line tool. The program path is a setting; a runner without
// one stands for a volume that has no service manager (a mounted disk) and runs nothing.
class LaunchctlRunner {
  public:
    static constexpr const char* kDefaultProgram = "/bin/launchctl";

    explicit LaunchctlRunner(std::string program = kDefaultProgram);
    static LaunchctlRunner offline();

    const std::optional<std::string>& program() const { return program_; }

    // Both wait for the tool; nothing when it ran and exited 0, else why not. A runner without a
    // program runs nothing and says so.
    std::optional<Problem> unsetenv(const std::string& variable) const;
    std::optional<Problem> unload(const std::string& propertyListPath) const;

  private:
    explicit LaunchctlRunner(std::nullopt_t) {}
    std::optional<Problem> run(const std::vector<std::string>& arguments) const;
    std::optional<std::string> program_;
};

}  // namespace Platform
