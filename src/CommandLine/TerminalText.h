// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Text the program did not write itself (paths, versions, machine facts, messages of a server)
// must not steer the terminal it is shown on: an ESC or CSI in a file name or a version could
// clear the screen or forge lines above a verdict.
namespace CommandLine::TerminalText {

// The text with every control character made visible: C0 bytes and DEL as "\xHH", the C1
// characters U+0080 to U+009F as "\u00HH", and each byte that is not part of well-formed UTF-8
// as "\xHH" (a terminal in an 8-bit mode reads such bytes as C1 controls). Everything else,
// backslashes included, is kept as it is.
std::string escaped(std::string_view text);

}  // namespace CommandLine::TerminalText
