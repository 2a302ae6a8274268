// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "FeedBack/KuFeedBackDocument.h"
#include "FeedBack/KuFeedBackReply.h"
#include "Platform/BlockingHttp.h"

// The entries of the web client module: the parts of the web client that need libcurl or
// libxml2, which the desktop app loads on its first web request instead of at every start.
// The module and the app are built together from these headers by the same compiler, so the
// entries pass the web client's own types; no entry throws.
struct KuWebModuleEntries {
    // kKuWebModuleLayout of the build that made the module, and the size of its table.
    int layout;
    std::size_t tableSize;
    // Platform::sendBlocking.
    Platform::HttpExchange (*sendBlocking)(const Platform::HttpRequest& request,
                                           const Platform::HttpObserver& observer) noexcept;
    // KuFeedBackDocument::render; none when the document could not be made.
    std::optional<std::string> (*renderFeedBackDocument)(const std::optional<KuThreatFiles>& files,
                                                         const KuFeedBackFields& fields) noexcept;
    // KuFeedBackReply::fromXML.
    std::optional<KuFeedBackReply> (*readReply)(const std::optional<std::string>& data) noexcept;
};

// Raised whenever the table or a type it passes changes shape.
inline constexpr int kKuWebModuleLayout = 1;

// The one symbol the module exports: it returns the module's table. Looked up by name.
extern "C" const KuWebModuleEntries* dezizavure_web_module_entries() noexcept;
using KuWebModuleEntryFunction = decltype(&dezizavure_web_module_entries);
inline constexpr const char* kKuWebModuleEntrySymbol = "dezizavure_web_module_entries";
