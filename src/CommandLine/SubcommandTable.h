// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string_view>

#include "CommandLine/Subcommand.h"

namespace CommandLine {

// Every command of the tool, in the order --help lists them.
std::span<const SubcommandEntry> subcommandTable();

// The entry of that name, or nothing.
const SubcommandEntry* findSubcommand(std::string_view name);

}  // namespace CommandLine
