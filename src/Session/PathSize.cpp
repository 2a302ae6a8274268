// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/PathSize.h"

#include <sys/stat.h>

#include "Platform/FileManager.h"
#include "Platform/Paths.h"

namespace Session {
namespace {

std::optional<struct stat> statOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

}  // namespace

std::optional<std::uint64_t> sizeOfPath(const std::string& path) {
    auto info = statOf(path);
    if (!info) return std::nullopt;
    if (!S_ISDIR(info->st_mode)) return static_cast<std::uint64_t>(info->st_size);

    std::uint64_t total = 0;
    Platform::FileManager::forEachSubpath(path, [&](const std::string& relativePath) {
        auto entry = statOf(Platform::Paths::appendingPathComponent(path, relativePath));
        if (entry && !S_ISDIR(entry->st_mode)) total += static_cast<std::uint64_t>(entry->st_size);
    });
    return total;
}

}  // namespace Session
