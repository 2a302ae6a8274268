// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared objects that look like the web client module and are not one the app may use: one that
// exports no table, and one whose table is of another layout and has no entries behind it.

#include "FeedBack/KuWebModule.h"

#ifdef DEZI_STUB_WITHOUT_TABLE

extern "C" [[gnu::visibility("default")]] int dezizavure_stub_web_module() { return 0; }

#else

namespace {
constexpr KuWebModuleEntries kOtherLayout{kKuWebModuleLayout + 1, sizeof(KuWebModuleEntries),
                                          nullptr, nullptr, nullptr};
}  // namespace

extern "C" [[gnu::visibility("default")]] const KuWebModuleEntries*
dezizavure_web_module_entries() noexcept {
    return &kOtherLayout;
}

#endif
