// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Restore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

#include "Platform/AtomicFile.h"
#include "Platform/ConfinedPath.h"
#include "Platform/FileBytes.h"
#include "Platform/FileManager.h"
#include "Platform/PropertyList.h"
#include "Quarantine/Sha256.h"

namespace Quarantine {
namespace {

using Platform::FileDescriptor;

using Platform::Problem;
using Kind = Platform::Problem::Kind;

Problem lastError() { return Problem::fromErrno(errno); }

struct timespec timespecOf(const FileTime& time) {
    return {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)};
}

// Sets the modification time and leaves the access time.
bool setModified(int fd, const char* name, const FileTime& time, int flags) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, timespecOf(time)};
    return name ? ::utimensat(fd, name, times, flags) == 0 : ::futimens(fd, times) == 0;
}

// A stored copy's bytes, checked against the SHA-256 recorded when it was kept.
std::optional<Problem> readStoredCopy(int entryFolder, const Item& item, std::string& bytes) {
    FileDescriptor copy(::openat(entryFolder, item.storedAs.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!copy.valid() || ::fstat(copy.get(), &info) != 0) {
        return Problem(Kind::kKeptCopyUnreadable, errno);
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != item.size) {
        return Problem(Kind::kKeptCopyDamaged);
    }
    bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
    if (::pread(copy.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        Sha256::of(bytes) != item.sha256) {
        return Problem(Kind::kKeptCopyDamaged);
    }
    return std::nullopt;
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

std::optional<Problem> createFile(int folder, const std::string& name, const Item& item,
                                  std::string_view bytes) {
    std::string temporary;
    FileDescriptor file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporaryName(attempt);
        file = FileDescriptor(::openat(folder, temporary.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST) break;
    }
    if (!file.valid()) return lastError();
    const bool written = Platform::writeAll(file.get(), bytes);
    // Owner first: changing it clears the set-ID bits that fchmod then restores.
    if (!written || ::fchown(file.get(), item.owner, item.group) != 0 ||
        ::fchmod(file.get(), item.mode) != 0 ||
        !setModified(file.get(), nullptr, item.modified, 0) || ::fsync(file.get()) != 0) {
        const Problem reason = lastError();
        ::unlinkat(folder, temporary.c_str(), 0);
        return reason;
    }
    return placeNew(folder, temporary, name);
}

std::optional<Problem> createLink(int folder, const std::string& name, const Item& item) {
    if (!item.linkTarget) return Problem(Kind::kLinkTargetNotKept);
    std::string temporary;
    int result = -1;
    for (int attempt = 0; attempt < 100 && result != 0; ++attempt) {
        temporary = temporaryName(attempt);
        result = ::symlinkat(item.linkTarget->c_str(), folder, temporary.c_str());
        if (result != 0 && errno != EEXIST) break;
    }
    if (result != 0) return lastError();
    if (::fchownat(folder, temporary.c_str(), item.owner, item.group, AT_SYMLINK_NOFOLLOW) != 0 ||
        !setModified(folder, temporary.c_str(), item.modified, AT_SYMLINK_NOFOLLOW)) {
        const Problem reason = lastError();
        ::unlinkat(folder, temporary.c_str(), 0);
        return reason;
    }
    return placeNew(folder, temporary, name);
}

std::optional<Problem> createFolder(int folder, const std::string& name, const Item& item) {
    if (::mkdirat(folder, name.c_str(), 0700) != 0) {
        return errno == EEXIST ? Problem(Kind::kAlreadyThere) : lastError();
    }
    FileDescriptor created(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!created.valid() || ::fchown(created.get(), item.owner, item.group) != 0 ||
        ::fchmod(created.get(), item.mode) != 0 ||
        !setModified(created.get(), nullptr, item.modified, 0)) {
        return lastError();
    }
    return std::nullopt;
}

class Restorer {
  public:
    Restorer(int entryFolder, bool dryRun) : entryFolder_(entryFolder), dryRun_(dryRun) {}

    std::optional<Problem> restoreItem(const Item& item) const {
        return item.isRepair() ? restoreRepaired(item) : restoreDeleted(item);
    }

  private:
    std::optional<Problem> restoreDeleted(const Item& item) const {
        Platform::ConfinedParent parent =
            Platform::ConfinedPath::openParent(item.path, item.confinedTo);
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
        std::string bytes;
        if (item.type == Item::Type::kFile) {
            if (auto problem = readStoredCopy(entryFolder_, item, bytes)) return problem;
        }
        if (dryRun_) return std::nullopt;
        std::optional<Problem> problem;
        switch (item.type) {
            case Item::Type::kFile:
                problem = createFile(folder, parent.name, item, bytes);
                break;
            case Item::Type::kLink:
                problem = createLink(folder, parent.name, item);
                break;
            case Item::Type::kFolder:
                problem = createFolder(folder, parent.name, item);
                break;
        }
        if (problem) return problem;
        settleFolder(folder, item);
        return std::nullopt;
    }

    std::optional<Problem> restoreRepaired(const Item& item) const {
        using Platform::FileManager;
        Platform::OpenedForScan current = FileManager::openForScan(item.path, item.confinedTo);
        if (current.status == Platform::OpenedForScan::Status::kAbsent)
            return Problem(Kind::kRepairGone);
        Platform::ScannedFile file =
            FileManager::readOpenedForScan(current, Platform::PropertyList::kMaxFileBytes);
        if (file.status != Platform::ScannedFile::Status::kRead) {
            return file.reason;
        }
        if (!item.repairedSha256 || Sha256::of(file.bytes) != *item.repairedSha256) {
            return Problem(Kind::kChangedAfterRepair);
        }
        std::string original;
        if (auto problem = readStoredCopy(entryFolder_, item, original)) return problem;
        if (dryRun_) return std::nullopt;
        // Only the very file whose content was checked is replaced.
        if (auto error = Platform::AtomicFile::replace(item.path, original, item.confinedTo,
                                                       file.identity, timespecOf(item.modified))) {
            return error->problem();
        }
        Platform::ConfinedParent parent =
            Platform::ConfinedPath::openParent(item.path, item.confinedTo);
        if (parent.opened()) settleFolder(parent.folder.get(), item);
        return std::nullopt;
    }

    // The folder gets back the modification time it had before the clean changed it.
    static void settleFolder(int folder, const Item& item) {
        setModified(folder, nullptr, item.folderModified, 0);
        ::fsync(folder);
    }

    int entryFolder_;
    bool dryRun_;
};

bool isSelected(const Item& item, const std::vector<std::string>& paths) {
    if (paths.empty()) return true;
    for (const auto& path : paths) {
        if (item.path == path || item.path.starts_with(path + "/")) return true;
    }
    return false;
}

std::optional<std::string> resolveEntryId(const Store& store, const std::string& requested,
                                          std::string& id) {
    if (requested != "latest") {
        id = requested;
        return std::nullopt;
    }
    auto ids = store.entryIds();
    if (ids.empty()) return "the quarantine store " + store.folder() + " holds no entry";
    id = ids.front();
    return std::nullopt;
}

}  // namespace

RestoreOutcome restore(const Store& store, const RestoreRequest& request) {
    RestoreOutcome outcome;
    if (auto problem = resolveEntryId(store, request.entry, outcome.entryId)) {
        outcome.error = problem;
        return outcome;
    }
    auto loaded = store.load(outcome.entryId);
    if (auto* problem = std::get_if<std::string>(&loaded)) {
        outcome.error = *problem;
        return outcome;
    }
    Entry& entry = std::get<Entry>(loaded);
    FileDescriptor entryFolder = store.openEntryFolder(entry.id);
    const Restorer restorer(entryFolder.get(), request.dryRun);
    std::set<int> refusedFolders;
    // Backwards: each original goes back into the folder as it was just before it was taken out,
    // and a folder is back before what was in it.
    for (auto item = entry.items.rbegin(); item != entry.items.rend(); ++item) {
        if (!isSelected(*item, request.paths)) continue;
        std::optional<Problem> refusal;
        if (item->restored) {
            refusal = Problem(Kind::kAlreadyThere);
        } else if (item->partOf && refusedFolders.contains(*item->partOf)) {
            refusal = Problem(Kind::kFolderNotRestored);
        } else {
            refusal = restorer.restoreItem(*item);
        }
        if (refusal) {
            outcome.refused.push_back({item->path, std::move(*refusal)});
            if (item->type == Item::Type::kFolder) refusedFolders.insert(item->number);
            continue;
        }
        outcome.restored.push_back(item->path);
        if (!request.dryRun) item->restored = true;
    }
    if (!request.dryRun && !outcome.restored.empty()) {
        entry.restored = utcText(std::time(nullptr));
        if (auto problem = store.save(entry)) {
            outcome.error =
                "the originals were put back, but the entry could not be marked: " + *problem;
        }
    }
    return outcome;
}

}  // namespace Quarantine
