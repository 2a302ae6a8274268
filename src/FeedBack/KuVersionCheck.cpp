// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuVersionCheck.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<std::string_view> componentsOf(std::optional<std::string_view> version) {
    std::vector<std::string_view> components;
    if (!version) return components;
    std::string_view rest = *version;
    for (;;) {
        const size_t dot = rest.find('.');
        components.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return components;
}

bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space, an optional sign, decimal digits; saturates at the 32-bit limits.
int32_t intValue(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isLeadingSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kLimit) magnitude = kLimit;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

bool isPublishedVersionNewer(std::optional<std::string_view> local,
                             std::optional<std::string_view> published) {
    const auto localComponents = componentsOf(local);
    const auto publishedComponents = componentsOf(published);
    if (localComponents.size() != publishedComponents.size()) return false;
    for (size_t i = 0; i < localComponents.size(); ++i) {
        const int32_t mine = intValue(localComponents[i]);
        const int32_t theirs = intValue(publishedComponents[i]);
        if (mine != theirs) return theirs > mine;
    }
    return false;
}

bool isReadableVersion(std::optional<std::string_view> published) {
    if (!published) return false;
    std::string_view text = *published;
    while (!text.empty() && isLeadingSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isLeadingSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    for (std::string_view component : componentsOf(text)) {
        if (component.empty()) return false;
        for (char c : component) {
            if (c < '0' || c > '9') return false;
        }
    }
    return true;
}

KuVersionStatus versionCheckStatus(bool finished, std::optional<std::string_view> local,
                                   std::optional<std::string_view> published) {
    if (!finished || !isReadableVersion(published)) return KuVersionStatus::Failed;
    return isPublishedVersionNewer(local, published) ? KuVersionStatus::Newer
                                                     : KuVersionStatus::Latest;
}
