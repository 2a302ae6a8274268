// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "Platform/ConfinedPath.h"
#include "Platform/FileDescriptor.h"

namespace Platform {
namespace {

constexpr int kMaxNameTries = 100;

mode_t defaultFileMode() {
    // The process's umask, read without changing it (umask(2) would race with other threads).
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

std::string randomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, 'x');
    for (char& c : suffix) c = kLetters[pick(generator)];
    return suffix;
}

// A temporary file in an open folder, removed again when it goes out of scope unless it has been
// renamed over the target.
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
        onDisk_ = fd_.valid();
    }
    ~TemporaryFile() {
        fd_.reset();
        if (onDisk_) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return onDisk_; }
    int fd() const { return fd_.get(); }

    bool close() { return ::close(fd_.release()) == 0; }

    bool renameOver(const std::string& target) {
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
        onDisk_ = false;
        return true;
    }

  private:
    int folder_;
    std::string name_;
    FileDescriptor fd_;
    bool onDisk_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives the new file the owner and permission bits of the regular file it replaces, or the
// process's default bits when there is none.
bool matchReplacedFile(int fd, int folder, const std::string& target) {
    struct stat existing;
    if (::fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT && ::fchmod(fd, defaultFileMode()) == 0;
    }
    // Owner first: changing it clears the set-ID bits that fchmod then restores. Only root may
    // give a file away; anyone else keeps the file as their own.
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        !(errno == EPERM && ::geteuid() != 0)) {
        return false;
    }
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// Renaming over a link would replace the link, and over a folder fails: only a regular file, or
// nothing yet, is ever replaced.
std::optional<FileError> problemWithTarget(int folder, const std::string& target) {
    struct stat existing;
    if (::fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(FileError::fromErrno(errno));
    }
    if (!S_ISREG(existing.st_mode)) return FileError::refused("it is not a regular file");
    return std::nullopt;
}

}  // namespace

std::optional<FileError> AtomicFile::replace(const std::string& path, std::string_view bytes,
                                             const std::string& confineTo) {
    ConfinedParent parent = ConfinedPath::openParent(path, confineTo);
    if (!parent.opened()) return parent.error;
    const int folder = parent.folder.get();
    if (auto problem = problemWithTarget(folder, parent.name)) return problem;

    TemporaryFile temporary(folder, parent.name);
    if (!temporary.created()) return FileError::fromErrno(errno);
    if (!writeAll(temporary.fd(), bytes) ||
        !matchReplacedFile(temporary.fd(), folder, parent.name) || ::fsync(temporary.fd()) != 0 ||
        !temporary.close() || !temporary.renameOver(parent.name)) {
        return FileError::fromErrno(errno);
    }
    // The new content is in place; a folder that cannot be flushed does not undo the write.
    ::fsync(folder);
    return std::nullopt;
}

}  // namespace Platform
