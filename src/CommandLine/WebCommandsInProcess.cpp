// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CheckUpdateCommand.h"
#include "CommandLine/WebCommands.h"

namespace CommandLine {

std::unique_ptr<Subcommand> createCheckUpdateCommand() {
    return std::make_unique<CheckUpdateCommand>();
}

}  // namespace CommandLine
