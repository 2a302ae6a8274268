// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/SubcommandTable.h"

#include <array>

#include "CommandLine/CleanCommand.h"
#include "CommandLine/FactsCommand.h"
#include "CommandLine/QuarantineCommand.h"
#include "CommandLine/ScanCommand.h"
#include "CommandLine/WebCommands.h"

namespace CommandLine {
namespace {

constexpr std::array kSubcommands = {
    SubcommandEntry{"scan", "scan a Mac and report what was found", &createSubcommand<ScanCommand>},
    SubcommandEntry{"clean", "scan, remove what was found, then scan again",
                    &createSubcommand<CleanCommand>},
    SubcommandEntry{"quarantine", "list, restore or purge the originals that cleans kept",
                    &createSubcommand<QuarantineCommand>},
    SubcommandEntry{"facts", "show the machine facts a feedback report carries",
                    &createSubcommand<FactsCommand>},
    SubcommandEntry{"check-update", "compare this version with the one the maker publishes",
                    &createCheckUpdateCommand},
};

}  // namespace

std::span<const SubcommandEntry> subcommandTable() { return kSubcommands; }

const SubcommandEntry* findSubcommand(std::string_view name) {
    for (const auto& entry : kSubcommands) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace CommandLine
