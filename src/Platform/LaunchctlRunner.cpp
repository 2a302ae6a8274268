// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/LaunchctlRunner.h"

#include "Platform/ProcessRunner.h"

namespace Platform {

LaunchctlRunner::LaunchctlRunner(std::string program) : program_(std::move(program)) {}

LaunchctlRunner LaunchctlRunner::offline() { return LaunchctlRunner(std::nullopt); }

std::optional<std::string> LaunchctlRunner::unsetenv(const std::string& variable) const {
    return run({"unsetenv", variable});
}

std::optional<std::string> LaunchctlRunner::unload(const std::string& propertyListPath) const {
    return run({"unload", propertyListPath});
}

std::optional<std::string> LaunchctlRunner::run(const std::vector<std::string>& arguments) const {
    if (!program_) return std::string("this volume has no service manager");
    ProcessOutcome outcome = ProcessRunner::runForOutcome(*program_, arguments);
    if (outcome.succeeded()) return std::nullopt;
    return std::move(outcome.failure);
}

}  // namespace Platform
