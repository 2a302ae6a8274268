// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

#include "Platform/FileBytes.h"
#include "Platform/FileManager.h"
#include "Platform/Paths.h"

namespace Quarantine {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr const char* kNewManifestName = "manifest.json.new";

std::string systemError(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Creates the folders of path that are missing, each for root alone.
std::optional<std::string> createFolders(const std::string& path) {
    std::string partial;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        partial = path.substr(0, end);
        start = end + 1;
        if (partial.empty() || partial.back() == '/') continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return systemError("cannot create " + partial, errno);
        }
    }
    return std::nullopt;
}

std::optional<std::string> problemWithStoreFolder(const struct stat& info) {
    if (info.st_uid != ::geteuid()) return "it belongs to user " + std::to_string(info.st_uid);
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return std::string("others may write to it");
    return std::nullopt;
}

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::variant<Store, std::string> Store::open(const std::string& folder, bool create) {
    const std::string refused = "the quarantine store " + folder + " is refused: ";
    if (folder.empty() || folder.front() != '/') return refused + "it is not an absolute path";
    if (create) {
        if (auto problem = createFolders(folder)) return *problem;
    }
    Platform::FileDescriptor fd(::open(folder.c_str(), kFolderFlags));
    if (!fd.valid()) {
        if (errno == ENOENT && !create) return Store(folder, Platform::FileDescriptor());
        if (errno == ELOOP || errno == ENOTDIR) {
            struct stat info;
            if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
                return refused + "it is a link";
            }
        }
        return systemError("cannot open the quarantine store " + folder, errno);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return systemError("cannot examine " + folder, errno);
    if (auto problem = problemWithStoreFolder(info)) return refused + *problem;
    return Store(folder, std::move(fd));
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

std::vector<std::string> Store::entryIds() const {
    std::vector<std::string> ids;
    if (!exists()) return ids;
    Platform::FileDescriptor listing(::dup(fd_.get()));
    std::unique_ptr<DIR, DirDeleter> dir(listing.valid() ? ::fdopendir(listing.get()) : nullptr);
    if (!dir) return ids;
    listing.release();  // the DIR owns it now
    ::rewinddir(dir.get());
    while (dirent* item = ::readdir(dir.get())) {
        if (isEntryId(item->d_name)) ids.emplace_back(item->d_name);
    }
    std::sort(ids.rbegin(), ids.rend());
    return ids;
}

Platform::FileDescriptor Store::openEntryFolder(const std::string& id) const {
    if (!exists() || !isEntryId(id)) return Platform::FileDescriptor();
    return Platform::FileDescriptor(::openat(fd_.get(), id.c_str(), kFolderFlags));
}

std::variant<Entry, std::string> Store::load(const std::string& id) const {
    if (!isEntryId(id)) return "no entry " + id + " in " + folder_;
    Platform::FileDescriptor entry = openEntryFolder(id);
    if (!entry.valid()) {
        return errno == ENOENT ? "no entry " + id + " in " + folder_
                               : systemError("cannot open entry " + id, errno);
    }
    Platform::FileDescriptor manifest(
        ::openat(entry.get(), kManifestName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!manifest.valid() || ::fstat(manifest.get(), &info) != 0) {
        return systemError("cannot read the manifest of " + id, errno);
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return "the manifest of " + id + " is not a file of this store";
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxManifestBytes) {
        return "the manifest of " + id + " is too large";
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t count = ::pread(manifest.get(), text.data(), text.size(), 0);
    if (count != static_cast<ssize_t>(text.size())) {
        return systemError("cannot read the manifest of " + id, count < 0 ? errno : EIO);
    }
    auto parsed = parseManifest(text);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return "the manifest of " + id + " is refused: " + *problem;
    }
    if (std::get<Entry>(parsed).id != id) return "the manifest of " + id + " names another entry";
    return parsed;
}

std::optional<std::string> Store::save(const Entry& entry) const {
    Platform::FileDescriptor folder = openEntryFolder(entry.id);
    if (!folder.valid()) return systemError("cannot open entry " + entry.id, errno);
    const std::string text = manifestText(entry);
    ::unlinkat(folder.get(), kNewManifestName, 0);
    Platform::FileDescriptor file(::openat(folder.get(), kNewManifestName,
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                           0600));
    if (!file.valid()) return systemError("cannot write the manifest", errno);
    if (!Platform::writeAll(file.get(), text) || ::fsync(file.get()) != 0)
        return systemError("cannot write the manifest", errno);
    if (::renameat(folder.get(), kNewManifestName, folder.get(), kManifestName) != 0) {
        return systemError("cannot write the manifest", errno);
    }
    ::fsync(folder.get());
    return std::nullopt;
}

std::optional<std::string> Store::createEntryFolder(const std::string& id) const {
    if (!exists() || !isEntryId(id)) return "no quarantine store to keep the originals in";
    if (::mkdirat(fd_.get(), id.c_str(), 0700) != 0) {
        return systemError("cannot create entry " + id, errno);
    }
    return std::nullopt;
}

std::optional<std::string> Store::purge(const std::string& id) const {
    if (!exists() || !isEntryId(id)) return "no entry " + id + " in " + folder_;
    // The store's own folder is the trusted start of the walk.
    auto error = Platform::FileManager::removeItem(
        Platform::Paths::appendingPathComponent(folder_, id), {folder_, std::nullopt, true});
    if (!error) return std::nullopt;
    if (error->code == Platform::kFileNoSuchFile) return "no entry " + id + " in " + folder_;
    return "cannot purge " + id + ": " + Platform::englishText(error->problem());
}

}  // namespace Quarantine
