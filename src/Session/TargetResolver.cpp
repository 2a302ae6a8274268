// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/TargetResolver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Platform/FileManager.h"
#include "Platform/Paths.h"
#include "Platform/TargetVolume.h"

namespace Session {
namespace {

namespace Paths = Platform::Paths;

// Absolute and without "." or ".." steps, so that every reported path is a full host path; links
// are kept as given, so paths read the way the admin wrote them.
std::string absoluteFolder(const std::string& path) {
    std::error_code ignored;
    std::string normal = std::filesystem::absolute(path, ignored).lexically_normal().string();
    if (normal.empty()) normal = path;
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::optional<TargetError> problemWithFolder(const std::string& path, const std::string& what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return TargetError{what + " " + path + " does not exist"};
        }
        return TargetError{"cannot read " + what + " " + path + ": " + std::strerror(errno)};
    }
    if (!S_ISDIR(info.st_mode)) return TargetError{what + " " + path + " is not a folder"};
    if (::access(path.c_str(), R_OK | X_OK) != 0) {
        return TargetError{"cannot read " + what + " " + path + ": " + std::strerror(errno)};
    }
    return std::nullopt;
}

// "--home /Users/alice" with "--root /mnt/mac" is the Mac's own path for ROOT/Users/alice; the
// home is a path on this machine, so the user is shown the one that exists.
TargetError withHintBelowRoot(TargetError error, const std::string& home, const std::string& root) {
    if (root == "/" || Paths::isPathAtOrBelow(home, root)) return error;
    struct stat info {};
    std::string belowRoot = Paths::appendingPathComponent(root, home);
    if (::stat(home.c_str(), &info) == 0 || ::stat(belowRoot.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        return error;
    }
    error.message += "; --home takes a path on this machine: did you mean " + belowRoot + "?";
    return error;
}

bool isRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// On a mounted volume var may be an absolute link that leads into this machine's own /var.
bool liesInside(const std::string& path, const std::string& root) {
    char resolvedPath[PATH_MAX];
    char resolvedRoot[PATH_MAX];
    return ::realpath(path.c_str(), resolvedPath) && ::realpath(root.c_str(), resolvedRoot) &&
           Paths::isPathAtOrBelow(resolvedPath, resolvedRoot);
}

}  // namespace

std::variant<Target, TargetError> TargetResolver::resolve(const TargetRequest& options) {
    std::string root = absoluteFolder(options.root.value_or("/"));
    if (auto problem = problemWithFolder(root, "root folder")) return *problem;

    auto homes = homesOf(options, root);
    if (auto* error = std::get_if<TargetError>(&homes)) return *error;
    auto& homeList = std::get<std::vector<std::string>>(homes);
    for (const auto& home : homeList) {
        if (auto problem = problemWithFolder(home, "home folder")) {
            return withHintBelowRoot(*problem, home, root);
        }
    }
    return Target{root, std::move(homeList)};
}

std::variant<std::vector<std::string>, TargetError> TargetResolver::homesOf(
    const TargetRequest& options, const std::string& root) {
    if (options.home) return std::vector<std::string>{absoluteFolder(*options.home)};
    if (options.allUsers) {
        std::vector<std::string> homes = allUserHomes(root);
        if (homes.empty()) {
            return TargetError{"no home folders under " +
                               Paths::appendingPathComponent(root, "Users") + " or " +
                               Paths::appendingPathComponent(root, "var/root")};
        }
        return homes;
    }
    if (root == "/") {
        return std::vector<std::string>{Platform::TargetVolume::homeOfRequestingUser()};
    }
    // Guessing a home on another Mac's disk would scan the wrong user without saying so.
    return TargetError{"a root other than / needs --home FOLDER or --all-users"};
}

std::vector<std::string> TargetResolver::allUserHomes(const std::string& root) {
    std::string usersFolder = Paths::appendingPathComponent(root, "Users");
    std::vector<std::string> names = Platform::FileManager::contentsOfDirectory(usersFolder)
                                         .value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());

    std::vector<std::string> homes;
    for (const auto& name : names) {
        if (name == "Shared" || name.starts_with('.')) continue;
        std::string home = Paths::appendingPathComponent(usersFolder, name);
        if (isRealFolder(home) && liesInside(home, root)) homes.push_back(home);
    }
    std::string rootHome = Paths::appendingPathComponent(root, "var/root");
    if (isRealFolder(rootHome) && liesInside(rootHome, root)) homes.push_back(rootHome);
    return homes;
}

}  // namespace Session
