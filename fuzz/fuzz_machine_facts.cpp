// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary text to the two readers of machine-fact files that take what a file says: the
// boot time of /proc/stat and the version of os-release. The boot time must be the very number
// its "btime" line writes (compared with a reading of its own); the version's parts are never
// negative and its text always reads back as the same three numbers.

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "statutil/src/KuBootTime.h"
#include "statutil/src/KuOsVersion.h"

namespace {

// The first "btime " line's value, when it is nothing but decimal digits (leading zeros allowed)
// whose number fits a signed 64-bit value.
std::optional<int64_t> modelBootTime(std::string_view stat) {
    std::istringstream lines{std::string(stat)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("btime ", 0) != 0) continue;
        const std::string digits = line.substr(6);
        if (digits.empty()) return std::nullopt;
        int64_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            if (value > (INT64_MAX - (c - '0')) / 10) return std::nullopt;  // would not fit
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (bootTimeFromStat(text) != modelBootTime(text)) __builtin_trap();

    const KuOsVersion version = KuOsVersion::fromOsRelease(text);
    if (version.major < 0 || version.minor < 0 || version.fix < 0) __builtin_trap();
    int major = -1;
    int minor = -1;
    int fix = -1;
    const std::string shown = version.text();
    if (std::sscanf(shown.c_str(), "%d.%d.%d", &major, &minor, &fix) != 3) __builtin_trap();
    if (major != version.major || minor != version.minor || fix != version.fix) __builtin_trap();
    return 0;
}
