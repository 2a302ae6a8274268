// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>

namespace CommandLine {

// One row of a help listing: what is typed ("-h, --help") and what it does.
struct HelpRow {
    std::string term;
    std::string text;  // flowed into its column; a line break in it is taken as a space
};

// Writes the rows in two columns. The text column starts two spaces after the longest term, so a
// long command or option name can never run into its text.
// Help fits a terminal of this width.
inline constexpr std::size_t kHelpColumns = 80;

// Each row as "  TERM  TEXT", the texts in one column, broken between words to fit kHelpColumns
// (a word too long for any line, such as a path, stands on a line of its own).
void writeHelpRows(std::ostream& out, std::span<const HelpRow> rows);

}  // namespace CommandLine
