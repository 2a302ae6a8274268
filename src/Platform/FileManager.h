// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "Platform/FileError.h"

namespace Platform {

// How far a deletion may reach.
struct RemovalRules {
    // The trusted folder that the walk to the entry starts from (see ConfinedPath).
    std::string confineTo = "/";
    // Set when the path was read out of a file's content: the owners of the files that named it.
    // Such a path is only removed when it is no folder, and when one of those files belongs to
    // root or the entry belongs to the owner of one of them.
    std::optional<std::vector<uid_t>> namedByOwners;
};

// A file read for a scan: its bytes and owner, or why it could not be read. A missing file, and a
// folder where a file was expected, are simply absent: nothing there can be infected.
struct ScannedFile {
    enum class Status { kRead, kAbsent, kUnreadable };
    Status status = Status::kAbsent;
    std::string bytes;
    uid_t owner = 0;
    std::string reason;  // for kUnreadable
};

// A folder listed for a scan, or why it could not be listed (absent when it does not exist).
struct ScannedFolder {
    std::optional<std::vector<std::string>> names;
    std::string reason;  // set when the folder exists but could not be listed
};

class FileManager {
  public:
    // Whether anything, a file or a folder, exists at the path (links are followed).
    static bool fileExists(const std::string& path);

    // Entry names directly inside a folder, hidden ones included, without "." and "..", in the
    // order the folder yields them. Nothing when the folder is missing or unreadable.
    static std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path);

    // Deletes a file, a link or a folder with everything in it. A link is removed itself, never
    // what it points to, at any depth: the entry's folder is reached from rules.confineTo without
    // following anyone's links but root's, folders below are walked through open descriptors, and
    // mount points below the folder are not entered. Nothing on success; code 4 when nothing
    // exists at the path.
    static std::optional<FileError> removeItem(const std::string& path,
                                               const RemovalRules& rules = {});
    // Everything removeItem checks, and whether this process may change the entry's folder (its
    // rights, an immutable or append-only flag, a read-only volume), without removing anything.
    // Nothing when the removal would go ahead or nothing is there.
    static std::optional<FileError> checkRemoval(const std::string& path,
                                                 const RemovalRules& rules);

    // The whole content of a regular file of at most maxBytes. Nothing for anything else: missing,
    // unreadable, a folder, a named pipe or device (never blocks on one), or too large.
    static std::optional<std::string> readRegularFile(const std::string& path,
                                                      std::size_t maxBytes);

    // The same for a scan that must say where it could not look: permission denied, an I/O
    // error, a named pipe or device, or a file over maxBytes give kUnreadable with the reason.
    static ScannedFile readForScan(const std::string& path, std::size_t maxBytes);
    static ScannedFolder listForScan(const std::string& path);

    // Walks every entry below a folder, at every depth, without following links, and calls visit
    // with each entry's path relative to the folder. Returns false when the folder could not be
    // opened at all.
    using SubpathVisitor = std::function<void(const std::string& relativePath)>;
    static bool forEachSubpath(const std::string& folder, const SubpathVisitor& visit);
};

}  // namespace Platform
