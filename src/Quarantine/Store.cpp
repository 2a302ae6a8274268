// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>

#include "Platform/FileBytes.h"
#include "Platform/FileManager.h"
#include "Platform/Paths.h"

namespace Quarantine {
namespace {

using Platform::FileDescriptor;
using Platform::Problem;
using Kind = Platform::Problem::Kind;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// More links than this on the way to the store is a loop.
constexpr int kMaxLinkHops = 16;

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::deque<std::string> componentsOf(std::string_view path) {
    std::deque<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Walks from / to the store one folder at a time, checking that each could only have been made
// by root, and creating what is missing when asked to.
class TrustedWalk {
  public:
    TrustedWalk(std::string folder, bool create) : folder_(std::move(folder)), create_(create) {}

    // The store's folder open; an invalid descriptor when it is missing and not created.
    std::variant<FileDescriptor, Problem> walk() {
        std::deque<std::string> pending = componentsOf(folder_);
        if (auto problem = restart()) return *problem;
        int hops = 0;
        while (!pending.empty()) {
            std::string name = std::move(pending.front());
            pending.pop_front();
            const bool last = pending.empty();
            if (name == ".") continue;
            if (name == "..") return Problem(Kind::kStoreNotAbsolute, 0, {}, folder_);
            const std::string path = Platform::Paths::appendingPathComponent(reached_, name);
            struct stat info;
            if (::fstatat(current_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) return unreachable(errno);
                if (!create_) return FileDescriptor();
                if (::mkdirat(current_.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                    return unreachable(errno);
                }
                if (::fstatat(current_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    return unreachable(errno);
                }
            }
            if (S_ISLNK(info.st_mode)) {
                // Root's link on the way is root's choice; the store itself is never a link.
                if (last || info.st_uid != 0) return Problem(Kind::kStoreFolderIsLink, 0, {}, path);
                auto target = Platform::readLinkAt(current_.get(), name);
                if (!target) return unreachable(errno);
                if (++hops > kMaxLinkHops) return unreachable(ELOOP);
                std::deque<std::string> targetComponents = componentsOf(*target);
                pending.insert(pending.begin(), targetComponents.begin(), targetComponents.end());
                if (target->starts_with('/')) {
                    if (auto problem = restart()) return *problem;
                }
                continue;
            }
            FileDescriptor child(::openat(current_.get(), name.c_str(), kFolderFlags));
            if (!child.valid()) return unreachable(errno);
            if (auto problem = problemWith(child.get(), path, last)) return *problem;
            current_ = std::move(child);
            reached_ = path;
        }
        return std::move(current_);
    }

  private:
    std::optional<Problem> restart() {
        current_ = FileDescriptor(::open("/", kFolderFlags));
        reached_.assign(1, '/');
        if (!current_.valid()) return unreachable(errno);
        return problemWith(current_.get(), "/", folder_ == "/");
    }

    static std::optional<Problem> problemWith(int folder, const std::string& path, bool store) {
        struct stat info;
        if (::fstat(folder, &info) != 0) return Problem(Kind::kStoreUnreachable, errno, {}, path);
        if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
            return Problem(Kind::kStoreFolderOwner, 0, {}, path, info.st_uid);
        }
        if (!(info.st_mode & (S_IWGRP | S_IWOTH))) return std::nullopt;
        // Anyone may add to /tmp, but only root may take or swap what root put there.
        if (!store && (info.st_mode & S_ISVTX) && info.st_uid == 0) return std::nullopt;
        return Problem(Kind::kStoreFolderWritable, 0, {}, path);
    }

    Problem unreachable(int error) const {
        return Problem(Kind::kStoreUnreachable, error, {}, folder_);
    }

    std::string folder_;
    bool create_;
    FileDescriptor current_;
    std::string reached_;
};

Problem noSuchEntry(const std::string& id, const std::string& store) {
    return Problem(Kind::kNoSuchEntry, 0, id, store);
}

// What of an entry root did not make.
enum class EntryPart { kFolder = 0, kManifest = 1 };

Problem notMadeByRoot(const std::string& id, EntryPart part) {
    return Problem(Kind::kManifestRefused, 0, id)
        .withCause(Problem(Kind::kNotMadeByRoot, 0, {}, {}, static_cast<std::int64_t>(part)));
}

}  // namespace

bool madeByUs(const struct stat& info) {
    return (info.st_uid == 0 || info.st_uid == ::geteuid()) &&
           !(info.st_mode & (S_IWGRP | S_IWOTH));
}

std::variant<Store, Problem> Store::open(const std::string& folder, bool create) {
    if (folder.empty() || folder.front() != '/') {
        return Problem(Kind::kStoreNotAbsolute, 0, {}, folder);
    }
    auto walked = TrustedWalk(folder, create).walk();
    if (auto* problem = std::get_if<Problem>(&walked)) return std::move(*problem);
    return Store(folder, std::get<FileDescriptor>(std::move(walked)));
}

bool Store::isEntryId(std::string_view text) {
    // YYYYMMDDTHHMMSSZ-xxxxxx
    if (text.size() != 23 || text[8] != 'T' || text[15] != 'Z' || text[16] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 15 || i == 16) continue;
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (i < 15 ? !digit : !(digit || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string Store::newEntryId(std::int64_t secondsSinceEpoch) {
    std::string id = utcText(secondsSinceEpoch);  // 2026-12-16T14:41:02Z
    std::erase(id, '-');
    std::erase(id, ':');
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdef";
    id += '-';
    for (int i = 0; i < 6; ++i) id += kDigits[random() % 16];
    return id;
}

std::string Store::nextEntryId(std::int64_t secondsSinceEpoch) const {
    std::string id = newEntryId(secondsSinceEpoch);
    const std::vector<std::string> ids = entryIds();
    if (ids.empty() || ids.front().compare(0, 17, id, 0, 17) != 0 || ids.front() < id) return id;
    const unsigned long newest = std::stoul(ids.front().substr(17), nullptr, 16);
    if (newest >= 0xffffff) return id;
    static constexpr char kDigits[] = "0123456789abcdef";
    unsigned long next = newest + 1 + std::random_device()() % 16;
    next = std::min(next, 0xfffffful);
    for (int i = 22; i >= 17; --i, next >>= 4)
        id[static_cast<std::size_t>(i)] = kDigits[next & 0xf];
    return id;
}

std::vector<std::string> Store::entryIds() const {
    std::vector<std::string> ids;
    if (!exists()) return ids;
    FileDescriptor listing(::openat(fd_.get(), ".", kFolderFlags));
    std::unique_ptr<DIR, DirDeleter> dir(listing.valid() ? ::fdopendir(listing.get()) : nullptr);
    if (!dir) return ids;
    listing.release();  // the DIR owns it now
    while (dirent* item = ::readdir(dir.get())) {
        if (isEntryId(item->d_name)) ids.emplace_back(item->d_name);
    }
    std::sort(ids.rbegin(), ids.rend());
    return ids;
}

std::variant<FileDescriptor, Problem> Store::openEntryFolder(const std::string& id) const {
    if (!exists() || !isEntryId(id)) return noSuchEntry(id, folder_);
    FileDescriptor entry(::openat(fd_.get(), id.c_str(), kFolderFlags));
    struct stat info;
    if (!entry.valid() || ::fstat(entry.get(), &info) != 0) {
        if (errno == ENOENT) return noSuchEntry(id, folder_);
        return Problem(Kind::kEntryUnreadable, errno, id);
    }
    if (!madeByUs(info)) return notMadeByRoot(id, EntryPart::kFolder);
    return entry;
}

std::variant<Entry, Problem> Store::load(const std::string& id) const {
    auto folder = openEntryFolder(id);
    if (auto* problem = std::get_if<Problem>(&folder)) return std::move(*problem);
    FileDescriptor manifest(::openat(std::get<FileDescriptor>(folder).get(), kManifestName,
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    if (!manifest.valid() || ::fstat(manifest.get(), &info) != 0) {
        return Problem(Kind::kEntryUnreadable, errno, id);
    }
    if (!S_ISREG(info.st_mode) || !madeByUs(info)) return notMadeByRoot(id, EntryPart::kManifest);
    if (static_cast<std::uint64_t>(info.st_size) > Manifest::kMaxBytes) {
        return Problem(Kind::kManifestRefused, 0, id)
            .withCause(Problem(Kind::kLargerThan, 0, {}, {},
                               static_cast<std::int64_t>(Manifest::kMaxBytes / (1024 * 1024))));
    }
    Manifest::Reader reader;
    std::string buffer(256 * 1024, '\0');
    while (true) {
        const ssize_t count = ::read(manifest.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Problem(Kind::kEntryUnreadable, errno, id);
        if (count == 0) break;
        reader.add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    auto parsed = reader.finish();
    if (auto* problem = std::get_if<Problem>(&parsed)) {
        return Problem(Kind::kManifestRefused, 0, id).withCause(std::move(*problem));
    }
    if (std::get<Entry>(parsed).id != id) {
        return Problem(Kind::kManifestRefused, 0, id).withCause(Problem(Kind::kManifestOtherEntry));
    }
    return parsed;
}

std::variant<EntryFiles, Problem> Store::createEntry(const Entry& header) const {
    if (!exists() || !isEntryId(header.id)) return noSuchEntry(header.id, folder_);
    if (::mkdirat(fd_.get(), header.id.c_str(), 0700) != 0) {
        return Problem(Kind::kStoreUnreachable, errno, {}, folder_);
    }
    EntryFiles files;
    files.folder = FileDescriptor(::openat(fd_.get(), header.id.c_str(), kFolderFlags));
    if (files.folder.valid()) {
        files.manifest = FileDescriptor(
            ::openat(files.folder.get(), kManifestName,
                     O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    std::optional<Problem> problem;
    if (!files.manifest.valid()) {
        problem = Problem(Kind::kManifestUnwritable, errno);
    } else {
        problem = append(files, Manifest::headerRecord(header));
    }
    if (problem) {
        files = EntryFiles();
        purge(header.id);
        return *problem;
    }
    return files;
}

std::variant<EntryFiles, Problem> Store::openEntry(const std::string& id) const {
    auto folder = openEntryFolder(id);
    if (auto* problem = std::get_if<Problem>(&folder)) return std::move(*problem);
    EntryFiles files;
    files.folder = std::get<FileDescriptor>(std::move(folder));
    files.manifest = FileDescriptor(
        ::openat(files.folder.get(), kManifestName, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!files.manifest.valid() || ::fstat(files.manifest.get(), &info) != 0) {
        return Problem(Kind::kManifestUnwritable, errno);
    }
    if (!S_ISREG(info.st_mode) || !madeByUs(info)) return notMadeByRoot(id, EntryPart::kManifest);
    files.manifestBytes = static_cast<std::size_t>(info.st_size);
    return files;
}

std::optional<Problem> Store::append(EntryFiles& files, std::string_view records) {
    if (files.manifestBytes + records.size() > Manifest::kMaxBytes) {
        return Problem(Kind::kManifestFull, 0, {}, {},
                       static_cast<std::int64_t>(Manifest::kMaxBytes / (1024 * 1024)));
    }
    if (!Platform::writeAll(files.manifest.get(), records)) {
        const int error = errno;
        // A record cut off is not read back; the next one starts on a line of its own.
        struct stat info;
        if (::fstat(files.manifest.get(), &info) == 0 &&
            static_cast<std::size_t>(info.st_size) > files.manifestBytes) {
            if (::ftruncate(files.manifest.get(), static_cast<off_t>(files.manifestBytes)) != 0) {
                Platform::writeAll(files.manifest.get(), "\n");
            }
        }
        return Problem(Kind::kManifestUnwritable, error);
    }
    files.manifestBytes += records.size();
    return std::nullopt;
}

std::optional<Problem> Store::sync() const {
    if (!exists()) return Problem(Kind::kStoreUnreachable, ENOENT, {}, folder_);
    if (::syncfs(fd_.get()) != 0) return Problem(Kind::kCopyFailed, errno);
    return std::nullopt;
}

std::optional<std::uint64_t> Store::freeBytes() const {
    struct statvfs volume {};
    if (!exists() || ::fstatvfs(fd_.get(), &volume) != 0) return std::nullopt;
    // What root alone may use is kept for the system, whose disk the store is on by default.
    return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

std::optional<Problem> Store::purge(const std::string& id) const {
    if (!exists() || !isEntryId(id)) return noSuchEntry(id, folder_);
    // Every folder from / to the store is root's alone, so its path leads nowhere else.
    auto error = Platform::FileManager::removeItem(
        Platform::Paths::appendingPathComponent(folder_, id), {folder_, std::nullopt, true});
    if (!error) return std::nullopt;
    if (error->code == Platform::kFileNoSuchFile) return noSuchEntry(id, folder_);
    return Problem(Kind::kNotPurged, 0, id).withCause(error->problem());
}

}  // namespace Quarantine
