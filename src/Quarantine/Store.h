// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sys/stat.h>

#include "Platform/FileDescriptor.h"
#include "Platform/Problem.h"
#include "Quarantine/Manifest.h"

namespace Quarantine {

// An entry's folder and its manifest, open for adding records.
struct EntryFiles {
    Platform::FileDescriptor folder;
    Platform::FileDescriptor manifest;
    // What the manifest holds so far.
    std::size_t manifestBytes = 0;
};

// The folder that holds the originals of every clean: one folder per entry, named by the entry's
// ID, holding the copies under numbers of their own and the manifest.
//
// A store is trusted only when root made it: every folder from / to the store belongs to root and
// no one else may write to it (a folder of root's with the sticky bit, such as /tmp, may lie on
// the way), the store is reached without following anyone's link but root's and is no link
// itself, and so are its entries, manifests and copies. Run without root rights, the user who
// runs it stands in for root. Anything else is refused, whatever it holds.
class Store {
  public:
    static constexpr const char* kDefaultFolder = "/var/lib/dezizavure/quarantine";
    static constexpr const char* kManifestName = "manifest.jsonl";

    // The store at folder (an absolute path), created with its missing folders when create is
    // set; without it, a missing store is an empty one (no folder).
    static std::variant<Store, Platform::Problem> open(const std::string& folder, bool create);

    const std::string& folder() const { return folder_; }
    bool exists() const { return fd_.valid(); }

    // Whether text has the form of an entry ID ("20261216T144102Z-3fa9c1"): nothing else is ever
    // looked up, so a name such as "../x" never reaches the file system.
    static bool isEntryId(std::string_view text);
    // A new ID for a clean started at secondsSinceEpoch.
    static std::string newEntryId(std::int64_t secondsSinceEpoch);
    // The same, sorting after every entry of this store made in the same second, so "latest"
    // is the entry made last.
    std::string nextEntryId(std::int64_t secondsSinceEpoch) const;

    // The IDs of the entries, newest first.
    std::vector<std::string> entryIds() const;
    // An entry as its manifest says, read a piece at a time within Manifest's bounds.
    std::variant<Entry, Platform::Problem> load(const std::string& id) const;

    // Creates a new entry: its folder, and its manifest holding the header record.
    std::variant<EntryFiles, Platform::Problem> createEntry(const Entry& header) const;
    // An entry's folder and manifest, for adding records.
    std::variant<EntryFiles, Platform::Problem> openEntry(const std::string& id) const;
    // The entry's folder alone, checked as the store is.
    std::variant<Platform::FileDescriptor, Platform::Problem> openEntryFolder(
        const std::string& id) const;
    // Adds records at the manifest's end, refused whole when the manifest would grow past
    // Manifest::kMaxBytes (nothing is written then). Not flushed: see sync().
    static std::optional<Platform::Problem> append(EntryFiles& files, std::string_view records);
    // Puts everything written to the store on the disk, before an original may go.
    std::optional<Platform::Problem> sync() const;
    // The bytes the store's file system has free for root.
    std::optional<std::uint64_t> freeBytes() const;

    // Removes an entry and everything in it.
    std::optional<Platform::Problem> purge(const std::string& id) const;

  private:
    Store(std::string folder, Platform::FileDescriptor fd)
        : folder_(std::move(folder)), fd_(std::move(fd)) {}

    std::string folder_;
    Platform::FileDescriptor fd_;
};

// Whether a file or folder of the store could only have been made by root (or by the user who
// runs the tool, when that is not root): its owner, and no one else may write to it.
bool madeByUs(const struct stat& info);

}  // namespace Quarantine
