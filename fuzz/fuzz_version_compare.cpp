// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks the version comparison against a plain model of its rule, written with the C library:
// split both texts at every "."; a different number of components is never newer; otherwise the
// first component whose numbers differ decides, each read by strtoll and clamped to 32 bits.
// The input is the local version, a zero byte, and the published version; a missing part stands
// for an absent text.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FeedBack/KuVersionCheck.h"

namespace {

std::vector<std::string> split(std::optional<std::string_view> text) {
    std::vector<std::string> parts;
    if (!text) return parts;
    std::string current;
    for (char c : *text) {
        if (c == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

long long modelNumber(const std::string& component) {
    // strtoll stops at the first zero byte, as the rule stops at the first non-digit.
    const long long value = std::strtoll(component.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return value;
}

bool modelIsNewer(std::optional<std::string_view> local,
                  std::optional<std::string_view> published) {
    const auto mine = split(local);
    const auto theirs = split(published);
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const long long a = modelNumber(mine[i]);
        const long long b = modelNumber(theirs[i]);
        if (a != b) return b > a;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    std::optional<std::string_view> local = input.substr(0, zero);
    std::optional<std::string_view> published;
    if (zero != std::string_view::npos) published = input.substr(zero + 1);
    if (local->empty() && !published) local.reset();

    const bool newer = isPublishedVersionNewer(local, published);
    if (newer != modelIsNewer(local, published)) __builtin_trap();
    // Nothing is newer than itself, and of two different versions at most one is newer.
    if (isPublishedVersionNewer(local, local)) __builtin_trap();
    if (newer && isPublishedVersionNewer(published, local)) __builtin_trap();
    return 0;
}
