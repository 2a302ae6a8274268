// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sys/types.h>

namespace Quarantine {

// A file time to the nanosecond.
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileTime&) const = default;
};

// One original a clean changed, and where its copy lies in the entry.
struct Item {
    enum class Type { kFile, kLink, kFolder };

    int number = 0;
    // The path on the target, and the folder the walk to it starts from, as the clean had them.
    std::string path;
    std::string confinedTo;
    std::string threat;
    // The role and action in the words of the reports ("program", "repaired list"; "delete",
    // "repair").
    std::string role;
    std::string action;
    Type type = Type::kFile;
    std::uint64_t size = 0;
    unsigned mode = 0;  // permission bits and the set-ID and sticky bits
    uid_t owner = 0;
    gid_t group = 0;
    FileTime modified;
    // The modification time of the folder that holds the original, before the clean changed it.
    FileTime folderModified;
    // Of the content (a file), or of the target text (a link); empty for a folder.
    std::string sha256;
    // For a repair: of the list as the clean left it.
    std::optional<std::string> repairedSha256;
    std::optional<std::string> linkTarget;
    // The name of the copy in the entry's folder; empty for a link or a folder.
    std::string storedAs;
    // For an entry of a kept folder: the folder's item.
    std::optional<int> partOf;
    // What the clean removed besides the threat (see RemovalStep::Kept).
    std::vector<std::string> alsoRemoved;
    bool restored = false;

    bool isRepair() const { return action == "repair"; }
};

// One clean's originals.
struct Entry {
    static constexpr int kVersion = 1;

    std::string id;
    std::string created;  // UTC, ISO 8601
    std::string toolVersion;
    std::string targetRoot;
    std::vector<std::string> homes;
    std::optional<std::string> restored;  // when it was last restored
    std::vector<Item> items;
};

std::string_view typeName(Item::Type type);

// The manifest as written to the store, and read back. Parsing refuses anything that is not a
// manifest of a known version, whatever its size or nesting.
std::string manifestText(const Entry& entry);
std::variant<Entry, std::string> parseManifest(std::string_view text);

// UTC in ISO 8601 to the second.
std::string utcText(std::int64_t secondsSinceEpoch);

}  // namespace Quarantine
