// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/LaunchctlRunner.h"

#include "Platform/ProcessRunner.h"

namespace Platform {

LaunchctlRunner::LaunchctlRunner(std::string program) : program_(std::move(program)) {}

LaunchctlRunner LaunchctlRunner::offline() { return LaunchctlRunner(std::nullopt); }

std::optional<Problem> LaunchctlRunner::unsetenv(const std::string& variable) const {
    return run({"unsetenv", variable});
}

std::optional<Problem> LaunchctlRunner::unload(const std::string& propertyListPath) const {
    return run({"unload", propertyListPath});
}

std::optional<Problem> LaunchctlRunner::run(const std::vector<std::string>& arguments) const {
    if (!program_) return Problem::of(Problem::Kind::kNoServiceManager);
    ProcessOutcome outcome = ProcessRunner::runForOutcome(*program_, arguments);
    if (outcome.succeeded()) return std::nullopt;
    return std::move(outcome.failure);
}

}  // namespace Platform
