// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/Console.h"

#include "CommandLine/ExitStatus.h"
#include "CommandLine/JsonEnvelope.h"
#include "CommandLine/TerminalText.h"

namespace CommandLine {

int Console::error(std::string_view message) const {
    // Messages quote paths and arguments, which may hold anything.
    err << "dezizavure: " << TerminalText::escaped(message) << '\n';
    if (json) out << JsonEnvelope::errorDocument(message);
    return kExitError;
}

int Console::usageError(std::string_view message, std::string_view command) const {
    error(message);
    err << "Try 'dezizavure " << TerminalText::escaped(command) << (command.empty() ? "" : " ")
        << "--help'.\n";
    return kExitError;
}

void Console::warning(std::string_view message) const {
    if (quiet) return;
    err << "dezizavure: warning: " << TerminalText::escaped(message) << '\n';
}

}  // namespace CommandLine
