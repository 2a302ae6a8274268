// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "KuOriginalKeeper.h"
#include "Quarantine/Manifest.h"
#include "Quarantine/Store.h"

namespace Quarantine {

// What an entry says about the clean it belongs to.
struct CleanFacts {
    std::string targetRoot;
    std::vector<std::string> homes;
    std::string toolVersion;
    // The threat each path was found for; a path not in it is kept under "unknown".
    std::map<std::string, std::string> threatOf;
};

// Keeps a clean's originals in one new entry of a store, created with the first original kept.
// A file's bytes are copied with their SHA-256 and flushed before the removal may go on; a link is
// kept as its target text; a folder as its own item after the items of everything in it.
class Keeper : public KuOriginalKeeper {
  public:
    Keeper(const Store& store, CleanFacts facts);

    std::variant<RemovalStep::Kept, std::string> keep(const KuOriginal& original) override;
    void discard(const RemovalStep::Kept& kept) override;

    // The entry's ID while it keeps anything.
    std::optional<std::string> entryId() const;

  private:
    std::optional<std::string> startEntry();
    // Keeps the entry named name in the open folder, checked to be the one described by info;
    // the number of its item, or why not.
    std::variant<int, std::string> keepEntry(const KuOriginal& original, int folder,
                                             const std::string& name, const std::string& path,
                                             const struct stat& info, const struct stat& folderInfo,
                                             int depth);
    std::variant<int, std::string> keepFolderContents(const KuOriginal& original, int folder,
                                                      const std::string& path, int depth,
                                                      std::vector<int>& children);
    std::optional<std::string> storeBytes(Item& item, int from, std::string_view bytes);
    Item describe(const KuOriginal& original, const std::string& path, const struct stat& info,
                  const struct stat& folderInfo) const;
    std::variant<int, std::string> record(Item item);
    void forgetItems(int number);
    // Removes the entry when it keeps nothing (any more); whether it did.
    bool dropEmptyEntry();

    const Store& store_;
    CleanFacts facts_;
    std::optional<Entry> entry_;
    int nextNumber_ = 1;
};

}  // namespace Quarantine
