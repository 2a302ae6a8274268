// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/FileDescriptor.h"
#include "Quarantine/Manifest.h"

namespace Quarantine {

// The folder that holds the originals of every clean: one folder per entry, named by the entry's
// ID, holding the copies under numbers of their own and the manifest. It belongs to root, and only
// root can reach into it: a folder that is a link, that another user owns, or that others may
// write is refused, whatever it holds.
class Store {
  public:
    static constexpr const char* kDefaultFolder = "/var/lib/dezizavure/quarantine";
    static constexpr const char* kManifestName = "manifest.json";
    // A manifest is a few kilobytes per item; anything larger was not written by a clean.
    static constexpr std::size_t kMaxManifestBytes = 16u * 1024u * 1024u;

    // The store at folder (an absolute path), created with its missing parents when create is
    // set; without it, a missing store is an empty one (no folder).
    static std::variant<Store, std::string> open(const std::string& folder, bool create);

    const std::string& folder() const { return folder_; }
    bool exists() const { return fd_.valid(); }

    // Whether text has the form of an entry ID ("20261216T144102Z-3fa9c1"): nothing else is ever
    // looked up, so a name such as "../x" never reaches the file system.
    static bool isEntryId(std::string_view text);
    // A new ID for a clean started at secondsSinceEpoch.
    static std::string newEntryId(std::int64_t secondsSinceEpoch);

    // The IDs of the entries, newest first.
    std::vector<std::string> entryIds() const;
    std::variant<Entry, std::string> load(const std::string& id) const;
    // Writes the entry's manifest atomically: a reader sees the old one or the new one.
    std::optional<std::string> save(const Entry& entry) const;

    // Creates the folder of a new entry.
    std::optional<std::string> createEntryFolder(const std::string& id) const;
    // The entry's folder, opened without following a link.
    Platform::FileDescriptor openEntryFolder(const std::string& id) const;
    // Removes an entry and everything in it.
    std::optional<std::string> purge(const std::string& id) const;

  private:
    Store(std::string folder, Platform::FileDescriptor fd)
        : folder_(std::move(folder)), fd_(std::move(fd)) {}

    std::string folder_;
    Platform::FileDescriptor fd_;
};

}  // namespace Quarantine
