// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Platform/ConfinedPath.h"
#include "Platform/FileBytes.h"
#include "Platform/FileDescriptor.h"

namespace Platform {
namespace {

constexpr int kMaxNameTries = 100;

std::string randomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, 'x');
    for (char& c : suffix) c = kLetters[pick(generator)];
    return suffix;
}

// A temporary file in an open folder, removed again when it goes out of scope unless it has taken
// the target's place. Whatever its name holds is removed only when it is the file expected there,
// so a file swapped in by someone else is never deleted.
class TemporaryFile {
  public:
    TemporaryFile(int folder, std::string_view targetName) : folder_(folder) {
        // Hidden, and short enough to stay a valid name whatever the target's name length.
        const std::string stem = "." + std::string(targetName.substr(0, 200)) + ".";
        for (int attempt = 0; attempt < kMaxNameTries && !fd_.valid(); ++attempt) {
            name_ = stem + randomSuffix();
            fd_ = FileDescriptor(::openat(folder_, name_.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          0600));
            if (!fd_.valid() && errno != EEXIST) break;
        }
        struct stat own;
        onDisk_ = fd_.valid() && ::fstat(fd_.get(), &own) == 0;
        if (onDisk_) heldHere_ = own;
    }
    ~TemporaryFile() {
        fd_.reset();
        struct stat now;
        if (onDisk_ && ::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            FileIdentity::of(now) == FileIdentity::of(heldHere_)) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return onDisk_; }
    int fd() const { return fd_.get(); }

    bool close() { return ::close(fd_.release()) == 0; }

    enum class Exchange { kDone, kTargetGone, kTargetChanged, kFailed };

    // Swaps this file with the target; afterwards this file's name holds what was the target, and
    // is removed when that was the expected file. Without exchange support in the file system,
    // the target is checked and then renamed over, which leaves a short window.
    Exchange exchangeWith(const std::string& target, const struct stat& expected) {
        if (::renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_EXCHANGE) != 0) {
            if (errno == ENOENT) return Exchange::kTargetGone;
            if (errno != EINVAL && errno != ENOSYS) return Exchange::kFailed;
            return renameOverChecked(target, expected);
        }
        struct stat swappedOut;
        if (::fstatat(folder_, name_.c_str(), &swappedOut, AT_SYMLINK_NOFOLLOW) != 0 ||
            FileIdentity::of(swappedOut) != FileIdentity::of(expected)) {
            // Put back whatever was there; the new file then goes as usual.
            ::renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_EXCHANGE);
            return Exchange::kTargetChanged;
        }
        // The original now goes under this file's name, as a rename over it would have.
        heldHere_ = swappedOut;
        return Exchange::kDone;
    }

  private:
    Exchange renameOverChecked(const std::string& target, const struct stat& expected) {
        struct stat now;
        if (::fstatat(folder_, target.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? Exchange::kTargetGone : Exchange::kFailed;
        }
        if (FileIdentity::of(now) != FileIdentity::of(expected)) return Exchange::kTargetChanged;
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
            return Exchange::kFailed;
        }
        onDisk_ = false;
        return Exchange::kDone;
    }

    int folder_;
    std::string name_;
    FileDescriptor fd_;
    bool onDisk_ = false;
    // The file this name is expected to hold: the new one, or after the exchange the original.
    struct stat heldHere_ {};
};

// The regular file being replaced, as it was when the replacement started.
std::optional<FileError> lookAtOriginal(int folder, const std::string& target,
                                        struct stat& original) {
    if (::fstatat(folder, target.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0) {
        return FileError::fromErrno(errno);
    }
    // Renaming over a link would replace the link, and over a folder fails.
    if (!S_ISREG(original.st_mode)) return FileError::refused(Problem::Kind::kNotRegularFile);
    return std::nullopt;
}

// Gives the new file the owner, group and permission bits of the file it replaces. Owner first:
// changing it clears the set-ID bits that fchmod then restores. Only root may give a file away,
// so anyone else may replace only a file of their own.
bool matchOriginal(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
        struct stat mine;
        if (errno != EPERM || ::fstat(fd, &mine) != 0 || mine.st_uid != original.st_uid) {
            return false;
        }
    }
    return ::fchmod(fd, original.st_mode & 07777) == 0;
}

// The access time is left as it is; only the modification time is set.
bool setModified(int fd, const struct timespec& modified) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
    return ::futimens(fd, times) == 0;
}

}  // namespace

std::optional<FileError> AtomicFile::replace(const std::string& path, std::string_view bytes,
                                             const std::string& confineTo,
                                             const std::optional<FileIdentity>& expected,
                                             const std::optional<struct timespec>& modified) {
    ConfinedParent parent = ConfinedPath::openParent(path, confineTo);
    if (!parent.opened()) return parent.error;
    return replaceIn(parent, bytes, expected, modified);
}

std::optional<FileError> AtomicFile::replaceIn(const ConfinedParent& parent, std::string_view bytes,
                                               const std::optional<FileIdentity>& expected,
                                               const std::optional<struct timespec>& modified) {
    const int folder = parent.folder.get();
    struct stat original;
    if (auto problem = lookAtOriginal(folder, parent.name, original)) return problem;
    if (expected && FileIdentity::of(original) != *expected) {
        return FileError::refused(Problem::Kind::kChangedMeanwhile);
    }

    TemporaryFile temporary(folder, parent.name);
    if (!temporary.created()) return FileError::fromErrno(errno);
    if (!writeAll(temporary.fd(), bytes) || !matchOriginal(temporary.fd(), original) ||
        (modified && !setModified(temporary.fd(), *modified)) || ::fsync(temporary.fd()) != 0 ||
        !temporary.close()) {
        return FileError::fromErrno(errno);
    }
    // The new file takes the original's place in one exchange; what came out is checked to be the
    // original, else the exchange is undone. So a file put there meanwhile is never replaced, and
    // an original that has gone is not re-created.
    switch (temporary.exchangeWith(parent.name, original)) {
        case TemporaryFile::Exchange::kDone:
            break;
        case TemporaryFile::Exchange::kTargetGone:
            return FileError::fromErrno(ENOENT);
        case TemporaryFile::Exchange::kTargetChanged:
            return FileError::refused(Problem::Kind::kChangedMeanwhile);
        case TemporaryFile::Exchange::kFailed:
            return FileError::fromErrno(errno);
    }
    // The new content is in place; a folder that cannot be flushed does not undo the write.
    ::fsync(folder);
    return std::nullopt;
}

}  // namespace Platform
