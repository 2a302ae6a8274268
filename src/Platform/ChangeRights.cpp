// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/ChangeRights.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {
namespace {

// Folders and regular files carry the flags; a link or a pipe cannot be opened to ask, and its
// folder's flags are what count for removing it anyway.
std::optional<FileError> protectedByFlags(int fd, const std::string& what) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return std::nullopt;
    if (flags & FS_IMMUTABLE_FL) return FileError::refused({Problem::Kind::kImmutable, 0, what});
    if (flags & FS_APPEND_FL) return FileError::refused({Problem::Kind::kAppendOnly, 0, what});
    return std::nullopt;
}

std::optional<FileError> problemWithEntryFlags(const ConfinedParent& parent) {
    struct stat info;
    if (::fstatat(parent.folder.get(), parent.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return std::nullopt;
    FileDescriptor entry(::openat(parent.folder.get(), parent.name.c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!entry.valid()) return std::nullopt;
    return protectedByFlags(entry.get(), "the entry");
}

}  // namespace

std::optional<FileError> ChangeRights::problemChangingEntry(const ConfinedParent& parent) {
    const int folder = parent.folder.get();
    struct statvfs volume {};
    if (::fstatvfs(folder, &volume) == 0 && (volume.f_flag & ST_RDONLY)) {
        return FileError{kFileWriteNoPermission, EROFS,
                         Problem::of(Problem::Kind::kVolumeReadOnly)};
    }
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return FileError::fromErrno(errno);
    if (auto problem = protectedByFlags(folder, "its folder")) return problem;
    return problemWithEntryFlags(parent);
}

}  // namespace Platform
