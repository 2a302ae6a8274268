// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sys/stat.h>

#include "KuRemovalStep.h"

// An original that a removal is about to change. For a deletion: the entry itself, held in its
// open folder under a name of the removal's own, so nobody can swap it before it goes. For a
// repair: the bytes read from the very file that is then replaced, and what replaces them.
struct KuOriginal {
    const RemovalStep& step;
    // Deletion: the open folder that holds the entry, and the entry's name there.
    int folder = -1;
    std::string_view name;
    // The entry or file as it was looked at.
    const struct stat& info;
    // The folder that holds it, as it was before anything was changed in it.
    const struct stat& folderInfo;
    // Repair: the original content and the repaired one.
    std::string_view bytes;
    std::string_view repaired;
    // What the change removes besides the threat (see RemovalStep::Kept).
    std::vector<std::string> alsoRemoved = {};

    bool isRepair() const { return step.action == RemovalStep::Action::kRepair; }
};

// Keeps the originals of a removal so it can be undone. The removal asks before it deletes a file
// or rewrites a list; an original that cannot be kept is not changed, and the step fails with the
// keeper's reason.
class KuOriginalKeeper {
  public:
    virtual ~KuOriginalKeeper() = default;

    // Where the original went, or why it could not be kept.
    virtual std::variant<RemovalStep::Kept, Problem> keep(const KuOriginal& original) = 0;
    // The change that followed keep() failed. What is still in its place is forgotten; what a
    // folder's removal deleted before it stopped stays kept, and its paths are returned.
    virtual std::vector<std::string> discard(const RemovalStep::Kept& kept) = 0;
};
