// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Keeper.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "Platform/FileBytes.h"
#include "Platform/FileIdentity.h"
#include "Quarantine/Sha256.h"

namespace Quarantine {
namespace {

// Deeper folders are not kept, as they are not removed: each level holds a descriptor open.
constexpr int kMaxFolderDepth = 256;
constexpr const char* kChanged = "it changed while it was being kept";

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

FileTime timeOf(const struct timespec& time) { return {time.tv_sec, time.tv_nsec}; }

Item::Type typeOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return Item::Type::kLink;
    if (S_ISDIR(info.st_mode)) return Item::Type::kFolder;
    return Item::Type::kFile;
}

bool sameEntry(int folder, const std::string& name, const struct stat& expected) {
    struct stat now;
    return ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           Platform::FileIdentity::of(now) == Platform::FileIdentity::of(expected);
}

// The names in an open folder, without "." and "..".
std::optional<std::vector<std::string>> namesIn(int folder) {
    Platform::FileDescriptor listing(::dup(folder));
    std::unique_ptr<DIR, DirDeleter> dir(listing.valid() ? ::fdopendir(listing.get()) : nullptr);
    if (!dir) return std::nullopt;
    listing.release();  // the DIR owns it now
    std::vector<std::string> names;
    while (dirent* item = ::readdir(dir.get())) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

}  // namespace

Keeper::Keeper(const Store& store, CleanFacts facts) : store_(store), facts_(std::move(facts)) {}

std::optional<std::string> Keeper::entryId() const {
    if (!entry_) return std::nullopt;
    return entry_->id;
}

std::optional<std::string> Keeper::startEntry() {
    if (entry_) return std::nullopt;
    const std::int64_t now = std::time(nullptr);
    Entry entry{Store::newEntryId(now),
                utcText(now),
                facts_.toolVersion,
                facts_.targetRoot,
                facts_.homes,
                std::nullopt,
                {}};
    if (auto problem = store_.createEntryFolder(entry.id)) return problem;
    if (auto problem = store_.save(entry)) {
        store_.purge(entry.id);
        return problem;
    }
    entry_ = std::move(entry);
    return std::nullopt;
}

std::variant<RemovalStep::Kept, std::string> Keeper::keep(const KuOriginal& original) {
    if (auto problem = startEntry()) return *problem;
    std::variant<int, std::string> kept;
    if (original.isRepair()) {
        Item item = describe(original, original.step.path, original.info, original.folderInfo);
        item.repairedSha256 = Sha256::of(original.repaired);
        auto problem = storeBytes(item, -1, original.bytes);
        kept = problem ? std::variant<int, std::string>(*problem) : record(std::move(item));
    } else {
        kept = keepEntry(original, original.folder, std::string(original.name), original.step.path,
                         original.info, original.folderInfo, 0);
    }
    if (auto* problem = std::get_if<std::string>(&kept)) {
        dropEmptyEntry();
        return *problem;
    }
    return RemovalStep::Kept{entry_->id, std::get<int>(kept), {}};
}

std::variant<int, std::string> Keeper::keepEntry(const KuOriginal& original, int folder,
                                                 const std::string& name, const std::string& path,
                                                 const struct stat& info,
                                                 const struct stat& folderInfo, int depth) {
    if (S_ISREG(info.st_mode)) {
        Platform::FileDescriptor file(::openat(
            folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held;
        if (!file.valid() || ::fstat(file.get(), &held) != 0)
            return std::string(std::strerror(errno));
        if (Platform::FileIdentity::of(held) != Platform::FileIdentity::of(info)) return kChanged;
        Item item = describe(original, path, held, folderInfo);
        if (auto problem = storeBytes(item, file.get(), {})) return *problem;
        return record(std::move(item));
    }
    if (S_ISLNK(info.st_mode)) {
        auto target = Platform::readLinkAt(folder, name);
        if (!target) return std::string(std::strerror(errno));
        if (!sameEntry(folder, name, info)) return kChanged;
        Item item = describe(original, path, info, folderInfo);
        item.size = target->size();
        item.sha256 = Sha256::of(*target);
        item.linkTarget = std::move(*target);
        return record(std::move(item));
    }
    if (!S_ISDIR(info.st_mode)) return std::string("it is not a file, a link or a folder");
    if (depth >= kMaxFolderDepth) return std::string("it is nested too deeply to be kept");
    Platform::FileDescriptor child(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat held;
    if (!child.valid() || ::fstat(child.get(), &held) != 0)
        return std::string(std::strerror(errno));
    if (Platform::FileIdentity::of(held) != Platform::FileIdentity::of(info)) return kChanged;
    if (held.st_dev != folderInfo.st_dev) {
        return std::string("it is a mount point; other file systems are not entered");
    }
    std::vector<int> children;
    auto contents = keepFolderContents(original, child.get(), path, depth, children);
    if (auto* problem = std::get_if<std::string>(&contents)) {
        for (int number : children) forgetItems(number);
        return *problem;
    }
    Item item = describe(original, path, held, folderInfo);
    for (auto& kept : entry_->items) {
        if (std::find(children.begin(), children.end(), kept.number) != children.end()) {
            kept.partOf = item.number;
        }
    }
    return record(std::move(item));
}

std::variant<int, std::string> Keeper::keepFolderContents(const KuOriginal& original, int folder,
                                                          const std::string& path, int depth,
                                                          std::vector<int>& children) {
    struct stat folderInfo;
    if (::fstat(folder, &folderInfo) != 0) return std::string(std::strerror(errno));
    auto names = namesIn(folder);
    if (!names) return std::string(std::strerror(errno));
    for (const auto& name : *names) {
        struct stat info;
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return std::string(std::strerror(errno));
        }
        auto kept =
            keepEntry(original, folder, name, path + "/" + name, info, folderInfo, depth + 1);
        if (auto* problem = std::get_if<std::string>(&kept)) return *problem;
        children.push_back(std::get<int>(kept));
    }
    return static_cast<int>(children.size());
}

Item Keeper::describe(const KuOriginal& original, const std::string& path, const struct stat& info,
                      const struct stat& folderInfo) const {
    const RemovalStep& step = original.step;
    auto threat = facts_.threatOf.find(step.path);
    Item item;
    item.number = nextNumber_;
    item.path = path;
    item.confinedTo = step.execution.confineTo;
    item.threat = threat == facts_.threatOf.end() ? "unknown" : threat->second;
    item.role = roleName(step.role);
    item.action = actionName(step.action);
    item.type = typeOf(info);
    item.size = static_cast<std::uint64_t>(info.st_size);
    item.mode = info.st_mode & 07777;
    item.owner = info.st_uid;
    item.group = info.st_gid;
    item.modified = timeOf(info.st_mtim);
    item.folderModified = timeOf(folderInfo.st_mtim);
    // Only the original the step names holds what went with it, not each entry of a folder.
    if (path == step.path) item.alsoRemoved = original.alsoRemoved;
    return item;
}

std::optional<std::string> Keeper::storeBytes(Item& item, int from, std::string_view bytes) {
    Platform::FileDescriptor folder = store_.openEntryFolder(entry_->id);
    const std::string name = std::to_string(item.number);
    Platform::FileDescriptor copy(
        folder.valid() ? ::openat(folder.get(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0400)
                       : -1);
    if (!copy.valid()) return "cannot create its copy: " + std::string(std::strerror(errno));
    Sha256 sha;
    std::uint64_t size = 0;
    bool copied = true;
    if (from < 0) {
        copied = sha.add(bytes) && Platform::writeAll(copy.get(), bytes);
        size = bytes.size();
    } else {
        char buffer[65536];
        while (copied) {
            const ssize_t count = ::read(from, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                copied = count == 0;
                break;
            }
            const std::string_view piece(buffer, static_cast<std::size_t>(count));
            copied = sha.add(piece) && Platform::writeAll(copy.get(), piece);
            size += static_cast<std::uint64_t>(count);
        }
    }
    // The copy must be on the disk before the original may go.
    if (!copied || ::fsync(copy.get()) != 0) {
        const std::string reason = "cannot copy it: " + std::string(std::strerror(errno));
        ::unlinkat(folder.get(), name.c_str(), 0);
        return reason;
    }
    ::fsync(folder.get());
    item.sha256 = sha.digest();
    item.size = size;
    item.storedAs = name;
    return std::nullopt;
}

std::variant<int, std::string> Keeper::record(Item item) {
    const int number = item.number;
    nextNumber_ = std::max(nextNumber_, number + 1);
    entry_->items.push_back(std::move(item));
    if (auto problem = store_.save(*entry_)) {
        forgetItems(number);
        return "cannot write the manifest: " + *problem;
    }
    return number;
}

void Keeper::discard(const RemovalStep::Kept& kept) {
    if (!entry_ || kept.entry != entry_->id) return;
    forgetItems(kept.item);
    if (!dropEmptyEntry()) store_.save(*entry_);
}

bool Keeper::dropEmptyEntry() {
    if (!entry_ || !entry_->items.empty()) return false;
    store_.purge(entry_->id);
    entry_.reset();
    return true;
}

void Keeper::forgetItems(int number) {
    std::set<int> forgotten = {number};
    // A folder's items come before its own: walking back from it reaches every one of them.
    for (auto item = entry_->items.rbegin(); item != entry_->items.rend(); ++item) {
        if (item->partOf && forgotten.contains(*item->partOf)) forgotten.insert(item->number);
    }
    Platform::FileDescriptor folder = store_.openEntryFolder(entry_->id);
    std::erase_if(entry_->items, [&](const Item& item) {
        if (!forgotten.contains(item.number)) return false;
        if (!item.storedAs.empty() && folder.valid()) {
            ::unlinkat(folder.get(), item.storedAs.c_str(), 0);
        }
        return true;
    });
}

}  // namespace Quarantine
