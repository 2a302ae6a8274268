// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"

namespace Platform {

// The folder that holds a path, opened from a trusted base folder one component at a time, never
// following a link that someone other than root could have made. Every change the engine makes
// (a deletion, a rewrite) goes through such a descriptor, so a folder swapped for a link between
// the scan and the change leads nowhere.
//
// A link owned by root is followed when it stays inside the base: a Mac volume's /etc, /var and
// /tmp are root's links into /private, and the running system may have similar ones. An absolute
// link target is read as a host path, so on a mounted volume it must still lead into the volume.
struct ConfinedParent {
    FileDescriptor folder;
    // The last component of the path: the entry to act on inside folder.
    std::string name;
    std::optional<FileError> error;

    bool opened() const { return !error && folder.valid(); }
};

// An entry reached the same way, the last component included: a link that root made is followed
// while it stays inside the base; the entry is held by an O_PATH descriptor, which reads nothing
// and never opens a device or a named pipe, so what is decided on info is what is opened later.
struct ConfinedEntry {
    // The folder that holds the entry, and its name there (after following root's links).
    FileDescriptor folder;
    std::string name;
    FileDescriptor entry;
    struct stat info {};
    // Code 4 when nothing is there; a refusal when the entry is a link root did not make.
    std::optional<FileError> error;

    bool opened() const { return !error && entry.valid(); }
    bool absent() const { return error && error->code == kFileNoSuchFile; }
};

// While one lives, each base folder that ConfinedPath walks from on this thread is resolved the
// first time only: a run that reaches thousands of entries from the same root and homes resolves
// them once, not for each entry. The walk opens the resolved base by its path each time either
// way, so what the run trusts is what it was given; a run holds one, and the next resolves anew.
class ResolvedBasesScope {
  public:
    ResolvedBasesScope();
    ~ResolvedBasesScope();
    ResolvedBasesScope(const ResolvedBasesScope&) = delete;
    ResolvedBasesScope& operator=(const ResolvedBasesScope&) = delete;

    // The base as realpath gives it, from this scope's memory or resolved now; nothing with errno
    // set when it cannot be resolved (that is not remembered).
    static std::optional<std::string> resolve(const std::string& base);

  private:
    ResolvedBasesScope* outer_;
    std::vector<std::pair<std::string, std::string>> resolved_;  // given, resolved
};

// A base folder already open: path is how the paths below it begin, resolved the path of the
// folder itself with no link in it (an absolute link target inside the base is read against it).
struct OpenBase {
    std::string path;
    std::string resolved;
    int folder = -1;
};

class ConfinedPath {
  public:
    // base is trusted as given (it is resolved once); path must be base itself or lie below it,
    // judged on the text. Refuses "." and ".." components and an empty last component.
    static ConfinedParent openParent(const std::string& path, const std::string& base);
    static ConfinedEntry openEntry(const std::string& path, const std::string& base);

    // The same walks from a base that is already open: the base is never looked up by its path
    // again, so a folder pinned by its identity stays the folder walked from, whatever is put at
    // its path meanwhile.
    static ConfinedParent openParentIn(const std::string& path, const OpenBase& base);
    static ConfinedEntry openEntryIn(const std::string& path, const OpenBase& base);
};

}  // namespace Platform
