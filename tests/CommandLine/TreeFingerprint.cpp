// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TreeFingerprint.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "TempTree.h"

namespace CliTest {
namespace {

std::string describeEntry(const std::filesystem::path& path, const std::string& relative) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return relative + " unreadable\n";
    std::ostringstream entry;
    entry << relative << " mode=" << std::oct << info.st_mode << std::dec << " uid=" << info.st_uid
          << " gid=" << info.st_gid << " size=" << info.st_size << " mtime=" << info.st_mtim.tv_sec
          << '.' << info.st_mtim.tv_nsec;
    if (S_ISREG(info.st_mode)) entry << " content=" << TestSupport::readFile(path);
    if (S_ISLNK(info.st_mode)) entry << " target=" << std::filesystem::read_symlink(path).string();
    entry << '\n';
    return entry.str();
}

}  // namespace

std::string treeFingerprint(const std::string& folder) {
    std::vector<std::string> entries;
    std::error_code error;
    entries.push_back(describeEntry(folder, "."));
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        entries.push_back(
            describeEntry(it->path(), it->path().lexically_relative(folder).string()));
    }
    std::sort(entries.begin(), entries.end());
    std::string fingerprint;
    for (const auto& entry : entries) fingerprint += entry;
    return fingerprint;
}

}  // namespace CliTest
