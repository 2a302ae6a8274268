// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/PinnedBase.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Quarantine {
namespace {

using Platform::FileDescriptor;
using Platform::Problem;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder at a path with no link in it, opened one component at a time from /.
FileDescriptor openWithoutLinks(const std::string& path) {
    FileDescriptor current(::open("/", kFolderFlags));
    std::size_t start = 1;
    while (current.valid() && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        if (name == "." || name == "..") {
            errno = ELOOP;
            return FileDescriptor();
        }
        current = FileDescriptor(::openat(current.get(), name.c_str(), kFolderFlags));
    }
    return current;
}

}  // namespace

Base PinnedBase::pin(const std::string& path) {
    Base base{path, {}, 0, 0};
    char resolved[PATH_MAX];
    if (path.empty() || path.front() != '/' || !::realpath(path.c_str(), resolved)) return base;
    FileDescriptor named(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FileDescriptor pinned = openWithoutLinks(resolved);
    struct stat namedInfo;
    struct stat pinnedInfo;
    if (!named.valid() || !pinned.valid() || ::fstat(named.get(), &namedInfo) != 0 ||
        ::fstat(pinned.get(), &pinnedInfo) != 0 || namedInfo.st_dev != pinnedInfo.st_dev ||
        namedInfo.st_ino != pinnedInfo.st_ino) {
        return base;
    }
    base.resolved = resolved;
    base.device = static_cast<std::uint64_t>(pinnedInfo.st_dev);
    base.inode = static_cast<std::uint64_t>(pinnedInfo.st_ino);
    return base;
}

std::variant<FileDescriptor, Problem> PinnedBase::open(const Base& base) {
    if (!base.pinned()) return Problem(Problem::Kind::kBaseNotPinned);
    const Problem changed(Problem::Kind::kBaseChanged, 0, {}, base.path);
    FileDescriptor folder = openWithoutLinks(base.resolved);
    struct stat info;
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0) {
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR
                   ? changed
                   : changed.withCause(Problem::fromErrno(errno));
    }
    if (static_cast<std::uint64_t>(info.st_dev) != base.device ||
        static_cast<std::uint64_t>(info.st_ino) != base.inode) {
        return changed;
    }
    return folder;
}

}  // namespace Quarantine
