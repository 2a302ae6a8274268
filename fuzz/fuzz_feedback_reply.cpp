// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the version reply parser, as a hostile server or anyone on the path
// of a plain-HTTP exchange could send them. Besides surviving them, the parser must give texts
// that are UTF-8 (they are shown and compared as such) and must answer the same bytes the same way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FeedBack/KuFeedBackReply.h"
#include "Platform/Utf8.h"

namespace {

void requireUtf8(const std::optional<std::string>& text) {
    if (text && !Platform::isValidUtf8(*text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::optional<std::string> bytes(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<KuFeedBackReply> reply = KuFeedBackReply::fromXML(bytes);
    if (!reply) {
        if (Platform::isValidUtf8(*bytes)) __builtin_trap();  // only non-UTF-8 data gives none
        return 0;
    }
    requireUtf8(reply->status);
    requireUtf8(reply->msg);
    requireUtf8(reply->version);
    if (KuFeedBackReply::fromXML(bytes) != reply) __builtin_trap();
    return 0;
}
