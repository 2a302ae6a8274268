// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/HelpLayout.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace CommandLine {
namespace {

// The text's lines (its own breaks kept) broken further between words so that none is longer
// than `width`; a single word longer than that stays whole.
std::vector<std::string_view> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (line.size() > width) {
            std::size_t cut = line.rfind(' ', width);
            if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', width);
            if (cut == std::string_view::npos) break;
            lines.push_back(line.substr(0, cut));
            line.remove_prefix(cut + 1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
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
        for (std::string_view line : wrapped(row.text, textWidth)) {
            if (!first) out << '\n' << continuation;
            out << line;
            first = false;
        }
        out << '\n';
    }
}

}  // namespace CommandLine
