// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include <sys/types.h>

#include "Platform/Problem.h"

namespace Quarantine {

// A file time to the nanosecond.
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileTime&) const = default;
};

// An extended attribute of an original, name and value byte for byte.
struct Attribute {
    std::string name;
    std::string value;

    bool operator==(const Attribute&) const = default;
};

// A folder a clean's walks started from: the target's root or one of its homes. The clean pins it
// by identity, so a restore writes only into the very folder the clean read.
struct Base {
    // As the clean named it: the paths of its items begin with it.
    std::string path;
    // The folder itself as the clean found it, with no link in it; empty when it was not pinned.
    std::string resolved;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool pinned() const { return !resolved.empty(); }
    bool operator==(const Base&) const = default;
};

// One original a clean changed, and where its copy lies in the entry.
struct Item {
    enum class Type { kFile, kLink, kFolder, kFifo, kSocket, kCharDevice, kBlockDevice };

    int number = 0;
    // The path on the target, and the base its walk starts from (the path of one of the entry's
    // bases), as the clean had them.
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
    // Of the content (a file), or of the target text (a link); empty otherwise.
    std::string sha256;
    // For a repair: of the list as the clean left it.
    std::optional<std::string> repairedSha256;
    std::optional<std::string> linkTarget;
    // The name of the copy in the entry's folder; empty for anything but a file.
    std::string storedAs;
    // For what lay in a kept folder: the folder's item.
    std::optional<int> partOf;
    // What the clean removed besides the threat (see RemovalStep::Kept).
    std::vector<std::string> alsoRemoved;
    // The device a device file stands for (its st_rdev).
    std::uint64_t deviceNumber = 0;
    std::vector<Attribute> attributes;
    // Set by the records that follow the item's own.
    bool restored = false;
    // The removal stopped before it: it is still in its place, and nothing of it is put back.
    bool stayed = false;

    bool isRepair() const { return action == "repair"; }
    bool isSpecial() const {
        return type != Type::kFile && type != Type::kLink && type != Type::kFolder;
    }
};

// One clean's originals.
struct Entry {
    static constexpr int kVersion = 2;

    std::string id;
    std::string created;  // UTC, ISO 8601
    std::string toolVersion;
    Base root;
    std::vector<Base> homes;
    std::optional<std::string> restored;  // when it was last restored
    std::vector<Item> items;

    // The base an item's walk starts from, when it is one of the entry's.
    const Base* baseNamed(const std::string& path) const;
};

std::string_view typeName(Item::Type type);

// The manifest is append-only, one JSON record per line: the entry's header first, then each
// item once, as it is kept, and records that mark items later (discarded, stayed, restored). So
// keeping costs one line per original however large the entry grows, and a record once written
// is never rewritten.
namespace Manifest {

// Bounds the reader holds every manifest to and the writer checks before it writes, so what a
// clean wrote can always be read back: the whole file, one record, the nesting and the number
// of values in a record, all before anything is built from it.
inline constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxRecordBytes = 8u * 1024u * 1024u;
inline constexpr int kMaxDepth = 8;
inline constexpr std::size_t kMaxRecordValues = 1u << 20;

std::string headerRecord(const Entry& entry);
std::string itemRecord(const Item& item);
std::string discardedRecord(int item);
std::string stayedRecord(int item);
std::string restoredRecord(int item, const std::string& when);

// Why a record may not be written or read (too long, too deep, too many values), checked on
// its text alone.
std::optional<Platform::Problem> problemWithRecord(std::string_view record);

// Reads a manifest a piece at a time: any split of the text gives the same entry.
class Reader {
  public:
    void add(std::string_view piece);
    std::variant<Entry, Platform::Problem> finish();

  private:
    void takeLine(std::string_view line);
    void takeHeader(std::string_view line);
    void takeRecord(std::string_view line);
    void fail(Platform::Problem problem);

    std::string pending_;
    std::size_t total_ = 0;
    std::size_t line_ = 0;
    std::optional<Entry> entry_;
    std::optional<Platform::Problem> problem_;
    // Where each item lies in entry_->items, by number.
    std::unordered_map<int, std::size_t> index_;
    // The record each item was read from.
    std::vector<std::size_t> lineOf_;
    std::unordered_set<int> discarded_;
};

}  // namespace Manifest

// A whole manifest read at once; the text is refused as Manifest::Reader refuses it.
std::variant<Entry, Platform::Problem> parseManifest(std::string_view text);

// UTC in ISO 8601 to the second.
std::string utcText(std::int64_t secondsSinceEpoch);

}  // namespace Quarantine
