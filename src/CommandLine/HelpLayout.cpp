// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/HelpLayout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {
namespace {

// The text's words in lines of at most `width` characters (a word longer than that on a line of
// its own); the breaks the text holds are taken as spaces, so every text flows into its column.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \n", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        std::string& line = lines.back();
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
        } else {
            lines.emplace_back(word);
        }
        at = end;
    }
    return lines;
}

}  // namespace

void writeHelpRows(std::ostream& out, std::span<const HelpRow> rows) {
    constexpr std::size_t kIndent = 2;
    constexpr std::size_t kGap = 2;
    constexpr std::size_t kNarrowest = 24;
    std::size_t termWidth = 0;
    for (const auto& row : rows) termWidth = std::max(termWidth, row.term.size());
    const std::string continuation(kIndent + termWidth + kGap, ' ');
    const std::size_t textWidth = std::max(kNarrowest, kHelpColumns - continuation.size());

    for (const auto& row : rows) {
        out << std::string(kIndent, ' ') << row.term
            << std::string(termWidth - row.term.size() + kGap, ' ');
        bool first = true;
        for (const std::string& line : wrapped(row.text, textWidth)) {
            if (!first) out << '\n' << continuation;
            out << line;
            first = false;
        }
        out << '\n';
    }
}

}  // namespace CommandLine
