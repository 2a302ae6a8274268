// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/EntryList.h"

#include <filesystem>

namespace Quarantine {

EntryList list(const Store& store) {
    EntryList listed;
    for (const auto& id : store.entryIds()) {
        auto loaded = store.load(id);
        if (auto* problem = std::get_if<Platform::Problem>(&loaded)) {
            listed.unreadable.push_back({id, std::move(*problem)});
        } else {
            listed.entries.push_back(std::get<Entry>(std::move(loaded)));
        }
    }
    return listed;
}

std::string normalPath(const std::string& path) {
    if (path.empty()) return path;
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

bool holds(const std::string& itemPath, const std::string& path) {
    if (path == "/") return itemPath.starts_with('/');
    if (!itemPath.starts_with(path)) return false;
    return itemPath.size() == path.size() || itemPath[path.size()] == '/';
}

}  // namespace Quarantine
