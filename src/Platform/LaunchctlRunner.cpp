// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/LaunchctlRunner.h"

#include "Platform/ProcessRunner.h"

namespace Platform {

LaunchctlRunner::LaunchctlRunner(std::string program) : program_(std::move(program)) {}

LaunchctlRunner LaunchctlRunner::offline() { return LaunchctlRunner(std::nullopt); }

void LaunchctlRunner::unsetenv(const std::string& variable) const {
    if (program_) ProcessRunner::run(*program_, {"unsetenv", variable});
}

void LaunchctlRunner::unload(const std::string& propertyListPath) const {
    if (program_) ProcessRunner::run(*program_, {"unload", propertyListPath});
}

}  // namespace Platform
