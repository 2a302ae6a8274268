// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "KuEngineTypes.h"
#include "KuOriginalKeeper.h"
#include "KuRemovalStep.h"
#include "Platform/FileIdentity.h"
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
//
// The target's root and homes are pinned by identity when the keeper is made, and an original is
// kept only when it lies in one of them and its folder is reached from that very base: a restore
// then writes only where the clean read. Each keep first measures what it takes (the store's free
// space and the manifest's bound are checked before anything is copied), then copies files
// sparsely with their SHA-256 and extended attributes, keeps a link as its target text and a
// special file (a pipe, a socket, a device) as its description, adds one manifest record per
// original, and puts it all on the disk at once before the removal may go on.
class Keeper : public KuOriginalKeeper {
  public:
    Keeper(const Store& store, CleanFacts facts);

    // Whether the store can take everything the plan would keep, asked before the clean changes
    // anything: the bytes the originals take on their disks against the store's free space, and
    // the records they need against the manifest's bound. Why not, with the numbers.
    std::optional<Platform::Problem> checkRoom(const RemovalPlan& plan) const;

    std::variant<RemovalStep::Kept, Platform::Problem> keep(const KuOriginal& original) override;
    std::vector<std::string> discard(const RemovalStep::Kept& kept) override;

    // The entry's ID while it keeps anything.
    std::optional<std::string> entryId() const;

    // Deeper folders are not kept, as they are not removed.
    static constexpr int kMaxFolderDepth = 256;

  private:
    struct OpenBase {
        Base base;
        Platform::FileDescriptor folder;
    };
    // What one keep took: each original with its identity, for telling later what is still in
    // its place.
    struct Taken {
        int number = 0;
        std::string name;
        std::string path;
        Platform::FileIdentity identity;
        bool folder = false;
        std::string copy;
        std::vector<Taken> inside;
    };
    // What one keep writes: the records, and the copies made so far.
    struct Batch {
        std::string records;
        std::vector<std::string> copies;
    };
    struct Measure {
        std::uint64_t bytes = 0;
        std::uint64_t records = 0;
        std::optional<Platform::Problem> problem;
    };

    std::optional<Platform::Problem> startEntry();
    const OpenBase* baseOf(const RemovalStep& step) const;
    std::optional<Platform::Problem> checkPlace(const KuOriginal& original,
                                                const OpenBase& base) const;
    std::optional<Platform::Problem> checkRoomFor(const Measure& measure) const;
    static void measure(int folder, const std::string& name, const struct stat& info,
                        std::size_t pathBytes, int depth, Measure& total);
    void measurePlanned(const RemovalStep& step, Measure& total) const;

    std::variant<Taken, Platform::Problem> keepEntry(
        const KuOriginal& original, int folder, const std::string& name, const std::string& path,
        const struct stat& info, const struct stat& folderInfo, std::optional<int> partOf,
        int depth, Batch& batch);
    std::optional<Platform::Problem> keepFolderContents(const KuOriginal& original, int folder,
                                                        const std::string& path, int number,
                                                        int depth, Taken& taken, Batch& batch);
    std::optional<Platform::Problem> storeFile(Item& item, int from, Batch& batch);
    std::optional<Platform::Problem> storeBytes(Item& item, std::string_view bytes, Batch& batch);
    Item describe(const KuOriginal& original, int number, const std::string& path,
                  const struct stat& info, const struct stat& folderInfo) const;
    std::optional<Platform::Problem> add(Item item, Batch& batch);
    std::optional<Platform::Problem> commit(Batch& batch, int number);
    void dropCopies(const std::vector<std::string>& copies) const;
    // Sorts a folder whose removal stopped into what went (kept) and what stayed (forgotten).
    void settle(int folder, const Taken& taken, std::string& records,
                std::vector<std::string>& copies, std::vector<std::string>& deleted) const;
    static bool allThere(int folder, const Taken& taken);
    static void copiesOf(const Taken& taken, std::vector<std::string>& copies);
    static void pathsOf(const Taken& taken, std::vector<std::string>& paths);
    void dropEntryIfEmpty();

    const Store& store_;
    CleanFacts facts_;
    std::vector<OpenBase> bases_;
    Entry header_;
    std::optional<EntryFiles> files_;
    int nextNumber_ = 1;
    // The originals handed over and not discarded.
    int liveItems_ = 0;
    // The latest original kept for a deletion, held open until the next keep: when its removal
    // stops halfway, what is still inside tells what went.
    struct LastKept {
        int item = 0;
        Platform::FileDescriptor held;
        Taken taken;
    };
    std::optional<LastKept> last_;
};

}  // namespace Quarantine
