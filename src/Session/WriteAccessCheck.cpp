// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/WriteAccessCheck.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace Session {

std::optional<std::string> WriteAccessCheck::problemWith(const Target& target) const {
    // The running system's trojans sit in /Library, /Applications and launchd: only root reaches
    // them all.
    if (target.isRunningSystem()) {
        if (effectiveUser_ == 0) return std::nullopt;
        return std::string("cleaning the running system needs root rights (run it with sudo)");
    }
    if (auto problem = problemWithFolder(target.root)) return problem;
    for (const auto& home : target.homes) {
        if (auto problem = problemWithFolder(home)) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> WriteAccessCheck::problemWithFolder(const std::string& folder) {
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY)) {
        return folder + " is on a volume mounted read-only; nothing was changed";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "no rights to change " + folder + " (" + std::strerror(errno) +
               "); nothing was changed";
    }
    return std::nullopt;
}

}  // namespace Session
