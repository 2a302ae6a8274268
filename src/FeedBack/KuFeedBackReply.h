// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

// What the maker's web service answers, reduced to the root's children "status", "msg" and
// "version"; each is present only when the reply document has it.
struct KuFeedBackReply {
    std::optional<std::string> status;
    std::optional<std::string> msg;
    std::optional<std::string> version;

    bool operator==(const KuFeedBackReply&) const = default;

    // None without data or when the data is not UTF-8; otherwise the reply, which is empty
    // when the text is not XML or lacks the three elements. Malformed markup is repaired as far
    // as it goes. The parser never reads a file or the network for the reply (no external
    // entities or DTDs) and leaves entity references unexpanded.
    static std::optional<KuFeedBackReply> fromXML(const std::optional<std::string>& data);
};
