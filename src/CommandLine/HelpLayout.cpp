// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/HelpLayout.h"

#include <algorithm>

namespace CommandLine {

void writeHelpRows(std::ostream& out, std::span<const HelpRow> rows) {
    constexpr std::size_t kIndent = 2;
    constexpr std::size_t kGap = 2;
    std::size_t termWidth = 0;
    for (const auto& row : rows) termWidth = std::max(termWidth, row.term.size());
    const std::string continuation(kIndent + termWidth + kGap, ' ');

    for (const auto& row : rows) {
        out << std::string(kIndent, ' ') << row.term
            << std::string(termWidth - row.term.size() + kGap, ' ');
        for (char c : row.text) {
            out << c;
            if (c == '\n') out << continuation;
        }
        out << '\n';
    }
}

}  // namespace CommandLine
