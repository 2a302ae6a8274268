// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuOsVersion.h"

#include "statutil/src/KuFactFile.h"
#include "statutil/src/KuTextLines.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

constexpr std::size_t kLargestOsRelease = 64 * 1024;

// The value of VERSION_ID, without the quotes the file may put around it.
std::optional<std::string_view> versionIdOf(std::string_view osRelease) {
    std::optional<std::string_view> found;
    forEachLine(osRelease, [&found](std::string_view line) {
        if (line.starts_with("VERSION_ID=")) {
            std::string_view value = line.substr(11);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            found = value;  // a later assignment wins, as it would in the shell
        }
        return true;
    });
    return found;
}

// The number at the start of one dot-separated part ("04" is 4, "1-beta" is 1), else 0.
int32_t leadingNumber(std::string_view part) {
    int32_t number = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (error != std::errc() || number < 0) return 0;
    return number;
}

}  // namespace

KuOsVersion KuOsVersion::fromOsRelease(std::string_view osRelease) {
    KuOsVersion version;
    auto versionId = versionIdOf(osRelease);
    if (!versionId) return version;
    int32_t* parts[] = {&version.major, &version.minor, &version.fix};
    std::string_view rest = *versionId;
    for (int32_t* part : parts) {
        std::size_t dot = rest.find('.');
        *part = leadingNumber(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return version;
}

KuOsVersion KuOsVersion::read(std::string_view factsRoot) {
    std::filesystem::path root(factsRoot);
    for (const char* candidate : {"etc/os-release", "usr/lib/os-release"}) {
        KuFactFile file = KuFactFile::read(root / candidate, kLargestOsRelease);
        if (file.ok()) return fromOsRelease(file.bytes);
    }
    return {};
}

std::string KuOsVersion::text() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d", major, minor, fix);
    return buffer;
}
