// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/SurrogateEscape.h"

#include <cstddef>

#include "Platform/StrayBytes.h"

namespace CommandLine::SurrogateEscape {
namespace {

constexpr std::string_view kDisguisedEscape = "\\u0000";
constexpr std::string_view kSurrogateEscape = "\\udc";

}  // namespace

std::string disguiseStrayBytes(std::string_view bytes) {
    return Platform::StrayBytes::disguise(bytes);
}

std::string revealStrayBytes(std::string_view dumpedJson) {
    std::string result;
    result.reserve(dumpedJson.size());
    for (std::size_t at = 0; at < dumpedJson.size();) {
        if (dumpedJson[at] != '\\') {
            result.push_back(dumpedJson[at++]);
            continue;
        }
        // Step over whole escapes, so the text "\\u0000" of a path (an escaped backslash followed
        // by "u0000") is never taken for a disguised byte.
        if (dumpedJson.substr(at).starts_with(kDisguisedEscape) &&
            at + kDisguisedEscape.size() + 2 <= dumpedJson.size()) {
            result.append(kSurrogateEscape);
            result.append(dumpedJson.substr(at + kDisguisedEscape.size(), 2));
            at += kDisguisedEscape.size() + 2;
            continue;
        }
        result.append(dumpedJson.substr(at, 2));
        at += 2;
    }
    return result;
}

}  // namespace CommandLine::SurrogateEscape
