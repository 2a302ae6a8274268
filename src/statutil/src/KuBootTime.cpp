// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuBootTime.h"

#include "statutil/src/KuTextLines.h"

#include <charconv>
#include <system_error>

namespace {

std::optional<int64_t> wholeSeconds(std::string_view digits) {
    // Digits only: from_chars would also take a minus sign, and "-0" is no boot time.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int64_t seconds = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<int64_t> bootTimeFromStat(std::string_view stat) {
    std::optional<int64_t> seconds;
    forEachLine(stat, [&seconds](std::string_view line) {
        if (!line.starts_with("btime ")) return true;
        seconds = wholeSeconds(line.substr(6));
        return false;  // the first btime line is the one
    });
    return seconds;
}
