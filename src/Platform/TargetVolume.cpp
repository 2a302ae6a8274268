// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/TargetVolume.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Platform/Paths.h"

namespace Platform {
namespace {

std::optional<std::string> homeOfUid(const char* uidText) {
    if (!uidText || !*uidText) return std::nullopt;
    char* end = nullptr;
    unsigned long uid = std::strtoul(uidText, &end, 10);
    if (*end != '\0') return std::nullopt;
    passwd* entry = ::getpwuid(static_cast<uid_t>(uid));
    if (!entry || !entry->pw_dir) return std::nullopt;
    return std::string(entry->pw_dir);
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Mac file systems usually ignore letter case, so "/USR/lib" reaches the same file as "/usr/lib".
bool liesInSystemFolder(const std::filesystem::path& macPath) {
    auto component = macPath.begin();
    if (component == macPath.end() || *component != "/") return false;
    if (++component == macPath.end()) return false;
    std::string top = component->string();
    static constexpr std::array<std::string_view, 3> kSystemFolders = {"System", "bin", "sbin"};
    for (auto folder : kSystemFolders) {
        if (equalsIgnoringAsciiCase(top, folder)) return true;
    }
    if (!equalsIgnoringAsciiCase(top, "usr")) return false;
    ++component;
    return component == macPath.end() || !equalsIgnoringAsciiCase(component->string(), "local");
}

}  // namespace

TargetVolume::TargetVolume(std::string root, std::string home)
    : root_(withoutTrailingSlashes(std::move(root))),
      home_(withoutTrailingSlashes(std::move(home))) {}

TargetVolume TargetVolume::runningSystem() { return TargetVolume("/", homeOfRequestingUser()); }

std::string TargetVolume::homeOfRequestingUser() {
    // Raised through pkexec or sudo, the scan is for the user who asked, not for root.
    if (::geteuid() == 0) {
        for (const char* variable : {"PKEXEC_UID", "SUDO_UID"}) {
            if (auto home = homeOfUid(std::getenv(variable))) return *home;
        }
    }
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

std::string TargetVolume::expandTilde(std::string_view path) const {
    if (!path.starts_with('~')) return std::string(path);
    std::size_t slash = path.find('/');
    std::string_view account =
        path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    std::string accountHome;
    if (account.empty()) {
        accountHome = home_;
    } else if (isRunningSystem()) {
        passwd* entry = ::getpwnam(std::string(account).c_str());
        if (!entry || !entry->pw_dir) return std::string(path);
        accountHome = entry->pw_dir;
    } else {
        accountHome =
            account == "root" ? hostPath("/var/root") : hostPath("/Users/" + std::string(account));
    }
    if (rest.empty()) return accountHome;
    return accountHome == "/" ? std::string(rest) : accountHome + std::string(rest);
}

std::string TargetVolume::hostPath(std::string_view macPath) const {
    if (macPath.starts_with('~')) return expandTilde(macPath);
    if (!macPath.starts_with('/') || isRunningSystem()) return std::string(macPath);
    return root_ + std::string(macPath);
}

std::string TargetVolume::macPathOf(std::string_view hostPath) const {
    if (isRunningSystem() || !Paths::isPathAtOrBelow(hostPath, root_)) return std::string(hostPath);
    std::string_view inside = hostPath.substr(root_.size());
    return inside.empty() ? "/" : std::string(inside);
}

bool TargetVolume::isOperatingSystemFile(const std::string& hostPath) const {
    std::filesystem::path asWritten = std::filesystem::path(macPathOf(hostPath)).lexically_normal();
    if (liesInSystemFolder(asWritten)) return true;
    // A folder may be a link into the system's own folders; judge where it really leads too.
    std::filesystem::path hostParent = std::filesystem::path(hostPath).parent_path();
    char resolved[PATH_MAX];
    if (hostParent.empty() || !::realpath(hostParent.c_str(), resolved)) return false;
    std::filesystem::path macResolved =
        std::filesystem::path(macPathOf(resolved)) / std::filesystem::path(hostPath).filename();
    return liesInSystemFolder(macResolved.lexically_normal());
}

}  // namespace Platform
