// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/ProgressLine.h"

#include "CommandLine/TerminalText.h"

namespace CommandLine {

namespace {

// Redrawn at most this often: a terminal that scrolls a line per file slows the scan down.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// Narrow enough for an 80-column terminal, so the line never wraps and leaves a trail.
constexpr std::size_t kWidth = 79;
// Back to the line's start, and everything to its right wiped.
constexpr const char* kWipeLine = "\r\033[K";

}  // namespace

ProgressLine::ProgressLine(const Console& console) : console_(console) {
    if (!console.errIsTerminal || console.quiet || console.json) return;
    control_.emplace([this](std::uint64_t placesExamined, const std::string& place) {
        show(placesExamined, place);
    });
}

void ProgressLine::show(std::uint64_t placesExamined, const std::string& place) {
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastShown_ < kRedrawEvery) return;
    lastShown_ = now;
    drawn_ = true;
    std::string line = "Scanning place " + std::to_string(placesExamined) + ": ";
    std::string where = TerminalText::escaped(place);
    // The end of a long path says more than its start.
    if (line.size() + where.size() > kWidth) {
        const std::size_t room = kWidth > line.size() + 3 ? kWidth - line.size() - 3 : 0;
        where = "..." + where.substr(where.size() - std::min(room, where.size()));
    }
    console_.err << kWipeLine << line << where << std::flush;
}

void ProgressLine::clear() {
    if (!drawn_) return;
    console_.err << kWipeLine << std::flush;
    drawn_ = false;
}

}  // namespace CommandLine
