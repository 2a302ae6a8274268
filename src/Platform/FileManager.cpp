// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/ChangeRights.h"
#include "Platform/ConfinedPath.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"

namespace Platform {
namespace {

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirDeleter>;

constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Deeper folders are not removed: each level holds one descriptor open.
constexpr int kMaxRemovalDepth = 256;

FileError errorFromErrno(int error) { return FileError::fromErrno(error); }

// A path read out of a file is a claim, not an order: it may name only what its author could
// have put there, and never a whole folder.
std::optional<FileError> refusalOfClaim(const ConfinedParent& parent, const RemovalRules& rules) {
    if (!rules.namedByOwners) return std::nullopt;
    struct stat info;
    if (::fstatat(parent.folder.get(), parent.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errorFromErrno(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return FileError::refused("it is a folder; a path read from a file never removes one");
    }
    const auto& owners = *rules.namedByOwners;
    const bool namedByRoot = std::find(owners.begin(), owners.end(), 0u) != owners.end();
    if (namedByRoot || std::find(owners.begin(), owners.end(), info.st_uid) != owners.end()) {
        return std::nullopt;
    }
    return FileError::refused("it belongs to user " + std::to_string(info.st_uid) +
                              ", not to the owner of the file that names it");
}

// Removes everything inside the folder open at dirFd, never following links and never entering
// another file system. Returns the first error met; it goes on with the other entries either way.
std::optional<FileError> removeContents(int dirFd, dev_t device, int depth) {
    if (depth > kMaxRemovalDepth) return FileError{kFileWriteUnknown, ELOOP, {}};
    int listingFd = ::dup(dirFd);
    if (listingFd < 0) return errorFromErrno(errno);
    DirHandle dir(::fdopendir(listingFd));
    if (!dir) {
        ::close(listingFd);
        return errorFromErrno(errno);
    }
    std::optional<FileError> firstError;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT && !firstError) firstError = errorFromErrno(errno);
            continue;
        }
        int unlinkFlags = 0;
        if (S_ISDIR(info.st_mode)) {
            if (info.st_dev != device) {
                if (!firstError) firstError = FileError{kFileWriteUnknown, EXDEV, {}};
                continue;
            }
            FileDescriptor child(::openat(dirFd, entry->d_name, kDirectoryOpenFlags));
            if (!child.valid()) {
                if (!firstError) firstError = errorFromErrno(errno);
                continue;
            }
            if (auto error = removeContents(child.get(), device, depth + 1); error && !firstError) {
                firstError = error;
            }
            unlinkFlags = AT_REMOVEDIR;
        }
        if (::unlinkat(dirFd, entry->d_name, unlinkFlags) != 0 && errno != ENOENT && !firstError) {
            firstError = errorFromErrno(errno);
        }
    }
    return firstError;
}

std::optional<FileError> removeEntryAt(int parentFd, const std::string& name) {
    struct stat info;
    if (::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errorFromErrno(errno);
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(parentFd, name.c_str(), 0) != 0) return errorFromErrno(errno);
        return std::nullopt;
    }
    FileDescriptor folder(::openat(parentFd, name.c_str(), kDirectoryOpenFlags));
    if (!folder.valid()) return errorFromErrno(errno);
    auto error = removeContents(folder.get(), info.st_dev, 1);
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0) {
        return error ? error : errorFromErrno(errno);
    }
    return std::nullopt;
}

void walkFolder(int dirFd, const std::string& prefix, const FileManager::SubpathVisitor& visit) {
    int listingFd = ::dup(dirFd);
    if (listingFd < 0) return;
    DirHandle dir(::fdopendir(listingFd));
    if (!dir) {
        ::close(listingFd);
        return;
    }
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string relative = prefix.empty() ? std::string(name) : prefix + "/" + entry->d_name;
        visit(relative);
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            isFolder = ::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        if (!isFolder) continue;
        FileDescriptor child(::openat(dirFd, entry->d_name, kDirectoryOpenFlags));
        if (child.valid()) walkFolder(child.get(), relative, visit);
    }
}

}  // namespace

bool FileManager::fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectory(const std::string& path) {
    return listForScan(path).names;
}

std::optional<FileError> FileManager::removeItem(const std::string& path,
                                                 const RemovalRules& rules) {
    ConfinedParent parent = ConfinedPath::openParent(path, rules.confineTo);
    if (!parent.opened()) return parent.error;
    if (auto refusal = refusalOfClaim(parent, rules)) return refusal;
    return removeEntryAt(parent.folder.get(), parent.name);
}

std::optional<FileError> FileManager::checkRemoval(const std::string& path,
                                                   const RemovalRules& rules) {
    ConfinedParent parent = ConfinedPath::openParent(path, rules.confineTo);
    if (!parent.opened()) return parent.error;
    struct stat info;
    if (::fstatat(parent.folder.get(), parent.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(errorFromErrno(errno));
    }
    if (auto refusal = refusalOfClaim(parent, rules)) return refusal;
    return ChangeRights::problemChangingEntry(parent);
}

std::optional<std::string> FileManager::readRegularFile(const std::string& path,
                                                        std::size_t maxBytes) {
    ScannedFile file = readForScan(path, maxBytes);
    if (file.status != ScannedFile::Status::kRead) return std::nullopt;
    return std::move(file.bytes);
}

ScannedFile FileManager::readForScan(const std::string& path, std::size_t maxBytes) {
    auto absent = [] { return ScannedFile{}; };
    auto unreadable = [](std::string reason) {
        return ScannedFile{ScannedFile::Status::kUnreadable, {}, 0, std::move(reason)};
    };
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EISDIR) return absent();
        return unreadable(std::strerror(errno));
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return unreadable(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return absent();
    if (!S_ISREG(info.st_mode)) return unreadable("not a regular file");
    const std::string tooLarge =
        "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB; not read";
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return unreadable(tooLarge);
    ScannedFile file{ScannedFile::Status::kRead, {}, info.st_uid, {}};
    file.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return unreadable(std::strerror(errno));
        }
        if (count == 0) break;
        if (file.bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            return unreadable(tooLarge);
        }
        file.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return file;
}

ScannedFolder FileManager::listForScan(const std::string& path) {
    DirHandle dir(::opendir(path.c_str()));
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {std::nullopt, std::strerror(errno)};
    }
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) return {std::nullopt, std::strerror(errno)};
    return {std::move(names), {}};
}

bool FileManager::forEachSubpath(const std::string& folder, const SubpathVisitor& visit) {
    FileDescriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return false;
    walkFolder(root.get(), std::string(), visit);
    return true;
}

}  // namespace Platform
