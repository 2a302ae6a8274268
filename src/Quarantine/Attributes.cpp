// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string>

namespace Quarantine {

bool Attributes::isKept(std::string_view name) {
    return name.starts_with("user.") || name.starts_with("trusted.") ||
           name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

std::vector<Attribute> Attributes::of(int fd) {
    std::vector<Attribute> attributes;
    std::string names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) return attributes;
        names.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return attributes;
        names.clear();
    }
    std::size_t start = 0;
    while (start < names.size()) {
        std::size_t end = names.find('\0', start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        start = end + 1;
        if (!isKept(name)) continue;
        std::string value;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0) break;
            value.assign(static_cast<std::size_t>(size), '\0');
            const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                attributes.push_back({std::move(name), std::move(value)});
                break;
            }
            if (errno != ERANGE) break;
        }
    }
    return attributes;
}

std::vector<Platform::Problem> Attributes::give(int fd, const std::vector<Attribute>& attributes) {
    std::vector<Platform::Problem> problems;
    for (const auto& attribute : attributes) {
        if (!isKept(attribute.name)) continue;
        if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(),
                        0) != 0) {
            problems.emplace_back(Platform::Problem::Kind::kAttributeNotRestored, errno,
                                  attribute.name);
        }
    }
    return problems;
}

}  // namespace Quarantine
