// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Restore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <set>

#include "Platform/AtomicFile.h"
#include "Platform/ConfinedPath.h"
#include "Platform/FileBytes.h"
#include "Platform/FileIdentity.h"
#include "Platform/Paths.h"
#include "Platform/PropertyList.h"
#include "Quarantine/Attributes.h"
#include "Quarantine/EntryList.h"
#include "Quarantine/KeptCopy.h"
#include "Quarantine/PinnedBase.h"
#include "Quarantine/Sha256.h"

namespace Quarantine {
namespace {

using Platform::FileDescriptor;
using Platform::Problem;
using Kind = Platform::Problem::Kind;

constexpr unsigned kSetIdBits = S_ISUID | S_ISGID;

Problem lastError() { return Problem::fromErrno(errno); }

struct timespec timespecOf(const FileTime& time) {
    return {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)};
}

// Sets the modification time and leaves the access time.
bool setModified(int fd, const char* name, const FileTime& time, int flags) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, timespecOf(time)};
    return name ? ::utimensat(fd, name, times, flags) == 0 : ::futimens(fd, times) == 0;
}

// The permission bits an item gets back: never a set-ID bit.
mode_t modeOf(const Item& item) { return static_cast<mode_t>(item.mode & 07777 & ~kSetIdBits); }

// The kept copy of an item, opened without following a link, and only when root made it.
std::variant<FileDescriptor, Problem> openCopy(int entryFolder, const Item& item) {
    FileDescriptor copy(::openat(entryFolder, item.storedAs.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    if (item.storedAs.empty() || !copy.valid() || ::fstat(copy.get(), &info) != 0) {
        return Problem(Kind::kKeptCopyUnreadable, item.storedAs.empty() ? ENOENT : errno);
    }
    if (!S_ISREG(info.st_mode) || !madeByUs(info)) return Problem(Kind::kKeptCopyDamaged);
    return copy;
}

// Gives a new entry of our own its final name, never replacing what is there.
std::optional<Problem> placeNew(int folder, const std::string& temporary, const std::string& name) {
    if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
        return std::nullopt;
    }
    int error = errno;
    // A file system without RENAME_NOREPLACE: a hard link never replaces anything either.
    if ((error == EINVAL || error == ENOSYS) &&
        ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return std::nullopt;
    }
    if (error == EINVAL || error == ENOSYS) error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    if (error == EEXIST) return Problem(Kind::kAlreadyThere);
    return Problem::fromErrno(error);
}

std::string temporaryName(int attempt) {
    return ".dezizavure-restoring." + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

// Makes a new entry under a temporary name of our own with make, trying other names while one
// is taken; the name made, or nothing (errno says why).
template <class Make>
std::optional<std::string> makeTemporary(const Make& make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryName(attempt);
        if (make(temporary)) return temporary;
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

// What a restored item is given besides its content; its notes get what could not be given.
std::optional<Problem> giveRights(int fd, const Item& item, std::vector<Problem>& notes) {
    // Owner first: changing it clears the set-ID bits, which are never given back anyway.
    if (::fchown(fd, item.owner, item.group) != 0) return lastError();
    for (auto& problem : Attributes::give(fd, item.attributes)) notes.push_back(std::move(problem));
    // Last, as an access ACL just given sets the group bits its own way.
    if (::fchmod(fd, modeOf(item)) != 0) return lastError();
    return std::nullopt;
}

std::optional<Problem> createFile(int folder, const std::string& name, const Item& item, int copy,
                                  std::vector<Problem>& notes) {
    FileDescriptor file;
    auto temporary = makeTemporary([&](const std::string& candidate) {
        file = FileDescriptor(::openat(folder, candidate.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return file.valid();
    });
    if (!temporary) return lastError();
    // The bytes go in as they are checked: a copy that is not what was kept leaves nothing.
    std::optional<Problem> problem = KeptCopy::check(copy, item.size, item.sha256, file.get());
    if (!problem) problem = giveRights(file.get(), item, notes);
    if (!problem &&
        (!setModified(file.get(), nullptr, item.modified, 0) || ::fsync(file.get()) != 0)) {
        problem = lastError();
    }
    if (problem) {
        ::unlinkat(folder, temporary->c_str(), 0);
        return problem;
    }
    return placeNew(folder, *temporary, name);
}

std::optional<Problem> createLink(int folder, const std::string& name, const Item& item) {
    if (!item.linkTarget || Sha256::of(*item.linkTarget) != item.sha256) {
        return Problem(Kind::kLinkTargetNotKept);
    }
    auto temporary = makeTemporary([&](const std::string& candidate) {
        return ::symlinkat(item.linkTarget->c_str(), folder, candidate.c_str()) == 0;
    });
    if (!temporary) return lastError();
    if (::fchownat(folder, temporary->c_str(), item.owner, item.group, AT_SYMLINK_NOFOLLOW) != 0 ||
        !setModified(folder, temporary->c_str(), item.modified, AT_SYMLINK_NOFOLLOW)) {
        const Problem reason = lastError();
        ::unlinkat(folder, temporary->c_str(), 0);
        return reason;
    }
    return placeNew(folder, *temporary, name);
}

std::optional<Problem> createPipe(int folder, const std::string& name, const Item& item) {
    auto temporary = makeTemporary([&](const std::string& candidate) {
        return ::mkfifoat(folder, candidate.c_str(), 0600) == 0;
    });
    if (!temporary) return lastError();
    struct stat made;
    // A pipe is never opened: it is changed through its folder, checked to be the one made.
    if (::fstatat(folder, temporary->c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISFIFO(made.st_mode) ||
        ::fchownat(folder, temporary->c_str(), item.owner, item.group, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fchmodat(folder, temporary->c_str(), modeOf(item), 0) != 0 ||
        !setModified(folder, temporary->c_str(), item.modified, AT_SYMLINK_NOFOLLOW)) {
        const Problem reason = lastError();
        ::unlinkat(folder, temporary->c_str(), 0);
        return reason;
    }
    return placeNew(folder, *temporary, name);
}

std::optional<Problem> createFolder(int folder, const std::string& name, const Item& item,
                                    std::vector<Problem>& notes) {
    if (::mkdirat(folder, name.c_str(), 0700) != 0) {
        return errno == EEXIST ? Problem(Kind::kAlreadyThere) : lastError();
    }
    FileDescriptor created(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!created.valid()) return lastError();
    if (auto problem = giveRights(created.get(), item, notes)) return problem;
    if (!setModified(created.get(), nullptr, item.modified, 0)) return lastError();
    return std::nullopt;
}

// The bases of one entry, each opened once by its pinned identity.
class OpenBases {
  public:
    explicit OpenBases(const Entry& entry) : entry_(entry) {}

    // The base an item's walk starts from, open; or why the item may not be restored.
    std::variant<Platform::OpenBase, Problem> of(const Item& item) {
        const Base* base = entry_.baseNamed(item.confinedTo);
        if (!base || item.path == base->path ||
            !Platform::Paths::isPathAtOrBelow(item.path, base->path)) {
            return Problem(Kind::kNotInTarget);
        }
        auto found = opened_.find(base->path);
        if (found == opened_.end()) {
            found = opened_.emplace(base->path, PinnedBase::open(*base)).first;
        }
        if (auto* problem = std::get_if<Problem>(&found->second)) return *problem;
        return Platform::OpenBase{base->path, base->resolved,
                                  std::get<FileDescriptor>(found->second).get()};
    }

  private:
    const Entry& entry_;
    std::map<std::string, std::variant<FileDescriptor, Problem>> opened_;
};

class Restorer {
  public:
    Restorer(const Entry& entry, int entryFolder, bool dryRun)
        : bases_(entry), entryFolder_(entryFolder), dryRun_(dryRun) {}

    std::optional<Problem> restoreItem(const Item& item, std::vector<Problem>& notes) {
        auto base = bases_.of(item);
        if (auto* problem = std::get_if<Problem>(&base)) return *problem;
        const Platform::OpenBase& from = std::get<Platform::OpenBase>(base);
        auto problem =
            item.isRepair() ? restoreRepaired(item, from) : restoreDeleted(item, from, notes);
        // A dry run makes no folder: what it would put into one is checked on its own.
        if (!problem && dryRun_ && item.type == Item::Type::kFolder) {
            wouldMake_.insert(item.number);
        }
        return problem;
    }

  private:
    std::optional<Problem> restoreDeleted(const Item& item, const Platform::OpenBase& from,
                                          std::vector<Problem>& notes) const {
        if (item.type == Item::Type::kSocket) return Problem(Kind::kSocketNotRecreated);
        if (item.type == Item::Type::kCharDevice || item.type == Item::Type::kBlockDevice) {
            return Problem(Kind::kDeviceNotRecreated);
        }
        if (item.mode & kSetIdBits) notes.push_back(Problem(Kind::kSetIdBitsDropped));
        if (dryRun_ && item.partOf && wouldMake_.contains(*item.partOf)) return checkKept(item);
        Platform::ConfinedParent parent = Platform::ConfinedPath::openParentIn(item.path, from);
        if (!parent.opened()) {
            if (parent.error->code == Platform::kFileNoSuchFile) return Problem(Kind::kFolderGone);
            return parent.error->problem();
        }
        const int folder = parent.folder.get();
        struct stat info;
        if (::fstatat(folder, parent.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            return Problem(Kind::kAlreadyThere);
        }
        if (errno != ENOENT) return lastError();
        if (dryRun_) return checkKept(item);
        FileDescriptor copy;
        if (item.type == Item::Type::kFile) {
            auto opened = openCopy(entryFolder_, item);
            if (auto* problem = std::get_if<Problem>(&opened)) return *problem;
            copy = std::get<FileDescriptor>(std::move(opened));
        }
        std::optional<Problem> problem;
        switch (item.type) {
            case Item::Type::kFile:
                problem = createFile(folder, parent.name, item, copy.get(), notes);
                break;
            case Item::Type::kLink:
                problem = createLink(folder, parent.name, item);
                break;
            case Item::Type::kFolder:
                problem = createFolder(folder, parent.name, item, notes);
                break;
            case Item::Type::kFifo:
                problem = createPipe(folder, parent.name, item);
                break;
            case Item::Type::kSocket:
            case Item::Type::kCharDevice:
            case Item::Type::kBlockDevice:
                problem = Problem(Kind::kDeviceNotRecreated);
                break;
        }
        if (problem) return problem;
        settleFolder(folder, item);
        return std::nullopt;
    }

    // Whether what was kept of an item is whole, for a dry run.
    std::optional<Problem> checkKept(const Item& item) const {
        if (item.type == Item::Type::kLink &&
            (!item.linkTarget || Sha256::of(*item.linkTarget) != item.sha256)) {
            return Problem(Kind::kLinkTargetNotKept);
        }
        if (item.type != Item::Type::kFile) return std::nullopt;
        auto opened = openCopy(entryFolder_, item);
        if (auto* problem = std::get_if<Problem>(&opened)) return *problem;
        return KeptCopy::check(std::get<FileDescriptor>(opened).get(), item.size, item.sha256);
    }

    std::optional<Problem> restoreRepaired(const Item& item, const Platform::OpenBase& from) const {
        if (item.type != Item::Type::kFile) return Problem(Kind::kNotRegularFile);
        Platform::ConfinedEntry entry = Platform::ConfinedPath::openEntryIn(item.path, from);
        if (entry.absent()) return Problem(Kind::kRepairGone);
        if (!entry.opened()) return entry.error->problem();
        if (!S_ISREG(entry.info.st_mode)) return Problem(Kind::kChangedAfterRepair);
        FileDescriptor current(::openat(entry.folder.get(), entry.name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held;
        if (!current.valid() || ::fstat(current.get(), &held) != 0) return lastError();
        if (Platform::FileIdentity::of(held) != Platform::FileIdentity::of(entry.info)) {
            return Problem(Kind::kChangedWhileRead);
        }
        if (!item.repairedSha256 ||
            static_cast<std::size_t>(held.st_size) > Platform::PropertyList::kMaxFileBytes ||
            KeptCopy::check(current.get(), static_cast<std::uint64_t>(held.st_size),
                            *item.repairedSha256)) {
            return Problem(Kind::kChangedAfterRepair);
        }
        auto opened = openCopy(entryFolder_, item);
        if (auto* problem = std::get_if<Problem>(&opened)) return *problem;
        const FileDescriptor copy = std::get<FileDescriptor>(std::move(opened));
        if (item.size > Platform::PropertyList::kMaxFileBytes)
            return Problem(Kind::kKeptCopyDamaged);
        if (auto problem = KeptCopy::check(copy.get(), item.size, item.sha256)) return problem;
        if (dryRun_) return std::nullopt;
        std::string original(static_cast<std::size_t>(item.size), '\0');
        if (::pread(copy.get(), original.data(), original.size(), 0) !=
                static_cast<ssize_t>(original.size()) ||
            Sha256::of(original) != item.sha256) {
            return Problem(Kind::kKeptCopyDamaged);
        }
        // Only the very file whose content was checked is replaced.
        const Platform::ConfinedParent parent{std::move(entry.folder), entry.name, std::nullopt};
        if (auto error = Platform::AtomicFile::replaceIn(
                parent, original, Platform::FileIdentity::of(held), timespecOf(item.modified))) {
            return error->problem();
        }
        settleFolder(parent.folder.get(), item);
        return std::nullopt;
    }

    // The folder gets back the modification time it had before the clean changed it.
    static void settleFolder(int folder, const Item& item) {
        setModified(folder, nullptr, item.folderModified, 0);
        ::fsync(folder);
    }

    OpenBases bases_;
    int entryFolder_;
    bool dryRun_;
    std::set<int> wouldMake_;
};

bool isSelected(const Item& item, const std::vector<std::string>& paths) {
    if (paths.empty()) return true;
    for (const auto& path : paths) {
        if (holds(item.path, path)) return true;
    }
    return false;
}

// Whether an entry holds path: an item at it or below it that its clean removed.
bool entryHolds(const Entry& entry, const std::string& path) {
    for (const auto& item : entry.items) {
        if (!item.stayed && holds(item.path, path)) return true;
    }
    return false;
}

// Restores the selected items of one entry into outcome.
void restoreEntry(const Store& store, Entry& entry, const std::vector<std::string>& paths,
                  bool dryRun, RestoreOutcome& outcome) {
    outcome.entryIds.push_back(entry.id);
    auto files = store.openEntry(entry.id);
    if (auto* problem = std::get_if<Problem>(&files)) {
        for (const auto& item : entry.items) {
            if (!isSelected(item, paths) || item.stayed) continue;
            outcome.refused.push_back({item.path, *problem});
            outcome.threats.emplace(item.path, item.threat);
        }
        return;
    }
    EntryFiles& opened = std::get<EntryFiles>(files);
    Restorer restorer(entry, opened.folder.get(), dryRun);
    std::set<int> refusedFolders;
    std::string marks;
    const std::string now = utcText(std::time(nullptr));
    // Backwards: each original goes back into the folder as it was just before it was taken out,
    // and a folder is back before what was in it.
    for (auto item = entry.items.rbegin(); item != entry.items.rend(); ++item) {
        if (!isSelected(*item, paths) || item->stayed) continue;
        outcome.threats.emplace(item->path, item->threat);
        std::optional<Problem> refusal;
        std::vector<Problem> notes;
        if (item->restored) {
            refusal = Problem(Kind::kAlreadyThere);
        } else if (item->partOf && refusedFolders.contains(*item->partOf)) {
            refusal = Problem(Kind::kFolderNotRestored);
        } else {
            refusal = restorer.restoreItem(*item, notes);
        }
        if (refusal) {
            outcome.refused.push_back({item->path, std::move(*refusal)});
            if (item->type == Item::Type::kFolder) refusedFolders.insert(item->number);
            continue;
        }
        outcome.restored.push_back(item->path);
        if (item->isRepair()) outcome.restoredLists.push_back(item->path);
        for (auto& note : notes) outcome.notes.push_back({item->path, std::move(note)});
        if (!dryRun) marks += Manifest::restoredRecord(item->number, now);
    }
    if (marks.empty()) return;
    std::optional<Problem> problem = Store::append(opened, marks);
    if (!problem && ::fdatasync(opened.manifest.get()) != 0) problem = lastError();
    if (problem) outcome.error = Problem(Kind::kEntryNotMarked).withCause(std::move(*problem));
}

}  // namespace

RestoreOutcome restore(const Store& store, const RestoreRequest& request) {
    RestoreOutcome outcome;
    std::vector<std::string> paths;
    for (const auto& path : request.paths) paths.push_back(normalPath(path));
    if (request.entry != "latest") {
        auto loaded = store.load(request.entry);
        if (auto* problem = std::get_if<Problem>(&loaded)) {
            outcome.error = std::move(*problem);
            return outcome;
        }
        Entry& entry = std::get<Entry>(loaded);
        std::vector<std::string> held;
        for (const auto& path : paths) {
            if (entryHolds(entry, path)) {
                held.push_back(path);
            } else {
                outcome.refused.push_back({path, Problem(Kind::kNotInEntry, 0, entry.id)});
            }
        }
        if (paths.empty() || !held.empty())
            restoreEntry(store, entry, held, request.dryRun, outcome);
        return outcome;
    }
    const std::vector<std::string> ids = store.entryIds();
    if (ids.empty()) {
        outcome.error = Problem(Kind::kStoreEmpty, 0, {}, store.folder());
        return outcome;
    }
    if (paths.empty()) {
        auto loaded = store.load(ids.front());
        if (auto* problem = std::get_if<Problem>(&loaded)) {
            outcome.error = std::move(*problem);
            return outcome;
        }
        restoreEntry(store, std::get<Entry>(loaded), {}, request.dryRun, outcome);
        return outcome;
    }
    // Each path from the newest entry that holds it; entries that cannot be read are passed over.
    std::vector<std::pair<Entry, std::vector<std::string>>> chosen;
    std::vector<std::string> pending = paths;
    for (const auto& id : ids) {
        if (pending.empty()) break;
        auto loaded = store.load(id);
        if (!std::holds_alternative<Entry>(loaded)) continue;
        Entry& entry = std::get<Entry>(loaded);
        std::vector<std::string> held;
        std::erase_if(pending, [&](const std::string& path) {
            if (!entryHolds(entry, path)) return false;
            held.push_back(path);
            return true;
        });
        if (!held.empty()) chosen.emplace_back(std::move(entry), std::move(held));
    }
    for (const auto& path : pending) {
        outcome.refused.push_back({path, Problem(Kind::kNoEntryHolds, 0, {}, store.folder())});
    }
    for (auto& [entry, held] : chosen) restoreEntry(store, entry, held, request.dryRun, outcome);
    return outcome;
}

}  // namespace Quarantine
