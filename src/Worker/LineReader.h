// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace Worker {

// Reads lines from a descriptor with a bound on each: a longer line is skipped to its end and
// reported, so no sender can grow this process's memory past the bound.
class LineReader {
  public:
    struct Line {
        std::string text;
    };
    struct TooLong {};
    struct End {};
    using Next = std::variant<Line, TooLong, End>;

    LineReader(int fd, std::size_t maxLineBytes) : fd_(fd), maxLineBytes_(maxLineBytes) {}

    // The next line without its line feed; End when the input closed (a last line without a line
    // feed still counts) or could not be read.
    Next next();

  private:
    // Reads more into the buffer; false at the end of the input.
    bool fill();

    int fd_;
    std::size_t maxLineBytes_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace Worker
