// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The boot time as /proc/stat states it: the number on its "btime" line, whole seconds since
// 1970-01-01 00:00:00 UTC. None when there is no such line or its value is not a whole number
// that fits 64 bits; no arithmetic is done on it here.
std::optional<int64_t> bootTimeFromStat(std::string_view stat);

// The last second of the year 9999, the latest boot time taken as a date. Later values are
// garbage from a hostile or broken stat file, and no calendar code needs to cope with them.
inline constexpr int64_t kLatestBootTime = 253402300799;
