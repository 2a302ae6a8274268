// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The web client module's side of its table; the module exports nothing else.

#include "FeedBack/KuWebModule.h"

namespace {

Platform::HttpExchange sendBlocking(const Platform::HttpRequest& request,
                                    const Platform::HttpObserver& observer) noexcept {
    return Platform::sendBlocking(request, observer);  // reports every failure as a value
}

std::optional<std::string> renderFeedBackDocument(const std::optional<KuThreatFiles>& files,
                                                  const KuFeedBackFields& fields) noexcept {
    try {
        return KuFeedBackDocument::render(files, fields);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<KuFeedBackReply> readReply(const std::optional<std::string>& data) noexcept {
    try {
        return KuFeedBackReply::fromXML(data);
    } catch (...) {
        return std::nullopt;
    }
}

constexpr KuWebModuleEntries kEntries{
    kKuWebModuleLayout, sizeof(KuWebModuleEntries), sendBlocking, renderFeedBackDocument, readReply,
};

}  // namespace

extern "C" [[gnu::visibility("default")]] const KuWebModuleEntries*
dezizavure_web_module_entries() noexcept {
    return &kEntries;
}
