// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace Platform {

// Runs the service manager's command-line tool. The program path is a setting; a runner without
// one stands for a volume that has no service manager (a mounted disk) and runs nothing.
class LaunchctlRunner {
  public:
    static constexpr const char* kDefaultProgram = "/bin/launchctl";

    explicit LaunchctlRunner(std::string program = kDefaultProgram);
    static LaunchctlRunner offline();

    const std::optional<std::string>& program() const { return program_; }

    // Both wait for the tool and ignore its outcome, as the removers do.
    void unsetenv(const std::string& variable) const;
    void unload(const std::string& propertyListPath) const;

  private:
    explicit LaunchctlRunner(std::nullopt_t) {}
    std::optional<std::string> program_;
};

}  // namespace Platform
