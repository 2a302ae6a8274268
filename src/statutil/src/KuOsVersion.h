// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The running system's version numbers, 0 for every part the system does not give.
struct KuOsVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t fix = 0;

    // From VERSION_ID of os-release below factsRoot: /etc/os-release, else the vendor's copy in
    // /usr/lib/os-release, as os-release readers are meant to look.
    static KuOsVersion read(std::string_view factsRoot);
    // From the text of an os-release file; "22.04" gives 22, 4 and 0.
    static KuOsVersion fromOsRelease(std::string_view osRelease);

    // "major.minor.fix", e.g. "10.7.3".
    std::string text() const;
};
