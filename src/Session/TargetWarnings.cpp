// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/TargetWarnings.h"

#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "Platform/Paths.h"

namespace Session::TargetWarnings {
namespace {

namespace Paths = Platform::Paths;

bool looksLikeMacVolume(const std::string& root) {
    constexpr std::array<std::string_view, 3> kTopFolders = {"Users", "Library", "System"};
    for (auto folder : kTopFolders) {
        struct stat info {};
        if (::stat(Paths::appendingPathComponent(root, folder).c_str(), &info) == 0 &&
            S_ISDIR(info.st_mode)) {
            return true;
        }
    }
    return false;
}

// Compared after links are resolved: a home reached through a link into the root lies inside.
bool liesInside(const std::string& path, const std::string& root) {
    char resolvedPath[PATH_MAX];
    char resolvedRoot[PATH_MAX];
    if (!::realpath(path.c_str(), resolvedPath) || !::realpath(root.c_str(), resolvedRoot)) {
        return Paths::isPathAtOrBelow(path, root);
    }
    return Paths::isPathAtOrBelow(resolvedPath, resolvedRoot);
}

}  // namespace

std::vector<std::string> about(const Target& target) {
    std::vector<std::string> warnings;
    if (!looksLikeMacVolume(target.root)) {
        warnings.push_back("root folder " + target.root +
                           " has none of Users, Library, System: is it a Mac volume?");
    }
    for (const auto& home : target.homes) {
        if (!liesInside(home, target.root)) {
            warnings.push_back("home folder " + home + " lies outside root folder " + target.root +
                               ": the report mixes two systems");
        }
    }
    return warnings;
}

}  // namespace Session::TargetWarnings
