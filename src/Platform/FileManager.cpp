#include "FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "FileDescriptor.h"
#include "Paths.h"

namespace Platform {
namespace {

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirDeleter>;

constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Deeper folders are not removed: each level holds one descriptor open.
constexpr int kMaxRemovalDepth = 256;

FileError errorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return {kFileNoSuchFile, error};
        case EACCES:
        case EPERM:
        case EROFS:
            return {kFileWriteNoPermission, error};
        default:
            return {kFileWriteUnknown, error};
    }
}

// Opens a folder that the caller got from realpath, one component at a time without following
// links, so a folder swapped for a link after it was resolved is refused.
FileDescriptor openResolvedFolder(const std::string& resolved) {
    FileDescriptor current(::open("/", kDirectoryOpenFlags));
    std::size_t start = 1;
    while (current.valid() && start < resolved.size()) {
        std::size_t end = resolved.find('/', start);
        if (end == std::string::npos) end = resolved.size();
        std::string component = resolved.substr(start, end - start);
        if (!component.empty())
            current =
                FileDescriptor(::openat(current.get(), component.c_str(), kDirectoryOpenFlags));
        start = end + 1;
    }
    return current;
}

std::optional<std::string> resolvedPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

// Removes everything inside the folder open at dirFd, never following links and never entering
// another file system. Returns the first error met; it goes on with the other entries either way.
std::optional<FileError> removeContents(int dirFd, dev_t device, int depth) {
    if (depth > kMaxRemovalDepth) return FileError{kFileWriteUnknown, ELOOP};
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
                if (!firstError) firstError = FileError{kFileWriteUnknown, EXDEV};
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
    DirHandle dir(::opendir(path.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::optional<FileError> FileManager::removeItem(const std::string& path,
                                                 const std::string& confineTo) {
    std::string name = Paths::lastPathComponent(path);
    if (name.empty() || name == "/" || name == "." || name == "..") {
        return FileError{kFileWriteUnknown, EINVAL};
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return errorFromErrno(errno);

    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    std::string_view parentPart = trimmed.substr(0, trimmed.size() - name.size());
    std::string parent(parentPart.empty() ? std::string_view(".") : parentPart);
    auto resolvedParent = resolvedPath(parent);
    if (!resolvedParent) return errorFromErrno(errno);
    auto resolvedConfine = resolvedPath(confineTo);
    if (!resolvedConfine || !Paths::isPathAtOrBelow(*resolvedParent, *resolvedConfine)) {
        return FileError{kFileWriteNoPermission, EXDEV};
    }
    FileDescriptor parentFd = openResolvedFolder(*resolvedParent);
    if (!parentFd.valid()) return errorFromErrno(errno);
    return removeEntryAt(parentFd.get(), name);
}

std::optional<std::string> FileManager::readRegularFile(const std::string& path,
                                                        std::size_t maxBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return std::nullopt;
    struct stat info;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return std::nullopt;
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (count == 0) break;
        if (content.size() + static_cast<std::size_t>(count) > maxBytes) return std::nullopt;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

bool FileManager::forEachSubpath(const std::string& folder, const SubpathVisitor& visit) {
    FileDescriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return false;
    walkFolder(root.get(), std::string(), visit);
    return true;
}

}  // namespace Platform
