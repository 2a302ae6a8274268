// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Keeper.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>

#include "Platform/ConfinedPath.h"
#include "Platform/FileBytes.h"
#include "Platform/Paths.h"
#include "Quarantine/Attributes.h"
#include "Quarantine/KeptCopy.h"
#include "Quarantine/PinnedBase.h"
#include "Quarantine/Sha256.h"

namespace Quarantine {
namespace {

using Platform::FileDescriptor;
using Platform::FileIdentity;
using Platform::Problem;
using Kind = Platform::Problem::Kind;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A record's size besides its paths, generously: what a keep measures before it copies anything.
constexpr std::uint64_t kRecordBytes = 768;

struct DirDeleter {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

FileTime timeOf(const struct timespec& time) { return {time.tv_sec, time.tv_nsec}; }

Item::Type typeOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return Item::Type::kFile;
    if (S_ISLNK(info.st_mode)) return Item::Type::kLink;
    if (S_ISDIR(info.st_mode)) return Item::Type::kFolder;
    if (S_ISFIFO(info.st_mode)) return Item::Type::kFifo;
    if (S_ISSOCK(info.st_mode)) return Item::Type::kSocket;
    if (S_ISCHR(info.st_mode)) return Item::Type::kCharDevice;
    return Item::Type::kBlockDevice;
}

bool sameEntry(int folder, const std::string& name, const FileIdentity& expected) {
    struct stat now;
    return ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           FileIdentity::of(now) == expected;
}

// The names in an open folder, without "." and "..".
std::optional<std::vector<std::string>> namesIn(int folder) {
    FileDescriptor listing(::openat(folder, ".", kFolderFlags));
    std::unique_ptr<DIR, DirDeleter> dir(listing.valid() ? ::fdopendir(listing.get()) : nullptr);
    if (!dir) return std::nullopt;
    listing.release();  // the DIR owns it now
    std::vector<std::string> names;
    errno = 0;
    while (dirent* item = ::readdir(dir.get())) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) return std::nullopt;
    return names;
}

Problem systemProblem() { return Problem::fromErrno(errno); }

}  // namespace

Keeper::Keeper(const Store& store, CleanFacts facts) : store_(store), facts_(std::move(facts)) {
    // The bases are pinned now, before the clean changes anything.
    std::vector<std::string> paths = {facts_.targetRoot};
    paths.insert(paths.end(), facts_.homes.begin(), facts_.homes.end());
    for (const auto& path : paths) {
        OpenBase base{PinnedBase::pin(path), FileDescriptor()};
        if (base.base.pinned()) {
            auto opened = PinnedBase::open(base.base);
            if (auto* folder = std::get_if<FileDescriptor>(&opened)) {
                base.folder = std::move(*folder);
            } else {
                base.base = Base{path, {}, 0, 0};
            }
        }
        bases_.push_back(std::move(base));
    }
}

std::optional<std::string> Keeper::entryId() const {
    if (!files_) return std::nullopt;
    return header_.id;
}

std::optional<Problem> Keeper::startEntry() {
    if (files_) return std::nullopt;
    const std::int64_t now = std::time(nullptr);
    header_ = Entry{};
    header_.id = store_.nextEntryId(now);
    header_.created = utcText(now);
    header_.toolVersion = facts_.toolVersion;
    header_.root = bases_.front().base;
    for (std::size_t i = 1; i < bases_.size(); ++i) header_.homes.push_back(bases_[i].base);
    auto created = store_.createEntry(header_);
    if (auto* problem = std::get_if<Problem>(&created)) return *problem;
    files_ = std::get<EntryFiles>(std::move(created));
    liveItems_ = 0;
    return std::nullopt;
}

const Keeper::OpenBase* Keeper::baseOf(const RemovalStep& step) const {
    for (const auto& base : bases_) {
        if (base.base.path == step.execution.confineTo) return &base;
    }
    return nullptr;
}

std::optional<Problem> Keeper::checkPlace(const KuOriginal& original, const OpenBase& base) const {
    const std::string& path = original.step.path;
    if (path == base.base.path || !Platform::Paths::isPathAtOrBelow(path, base.base.path)) {
        return Problem(Kind::kOutsideTarget);
    }
    if (!base.folder.valid()) return Problem(Kind::kBaseNotPinned);
    const Platform::OpenBase from{base.base.path, base.base.resolved, base.folder.get()};
    const Problem changed(Kind::kBaseChanged, 0, {}, base.base.path);
    struct stat held;
    struct stat there;
    if (original.isRepair()) {
        // The list read must be the file the walk from the pinned base reaches.
        Platform::ConfinedEntry entry = Platform::ConfinedPath::openEntryIn(path, from);
        if (!entry.opened()) return changed.withCause(entry.error->problem());
        if (FileIdentity::of(entry.info) != FileIdentity::of(original.info)) return changed;
        return std::nullopt;
    }
    // The folder the entry is taken from must be the one the walk from the pinned base reaches.
    Platform::ConfinedParent parent = Platform::ConfinedPath::openParentIn(path, from);
    if (!parent.opened()) return changed.withCause(parent.error->problem());
    if (::fstat(original.folder, &held) != 0 || ::fstat(parent.folder.get(), &there) != 0 ||
        FileIdentity::of(held) != FileIdentity::of(there)) {
        return changed;
    }
    return std::nullopt;
}

void Keeper::measure(int folder, const std::string& name, const struct stat& info,
                     std::size_t pathBytes, int depth, Measure& total) {
    if (total.problem) return;
    // A path that is not UTF-8 is written in hex: twice its length.
    total.records += kRecordBytes + 2 * pathBytes;
    if (S_ISREG(info.st_mode)) {
        // What the original takes on its disk: a sparse copy takes the same.
        total.bytes += static_cast<std::uint64_t>(info.st_blocks) * 512u;
        return;
    }
    if (!S_ISDIR(info.st_mode)) return;
    if (depth >= kMaxFolderDepth) {
        total.problem = Problem(Kind::kNestedTooDeep, 0, {}, {}, kMaxFolderDepth);
        return;
    }
    FileDescriptor child(::openat(folder, name.c_str(), kFolderFlags));
    auto names = child.valid() ? namesIn(child.get()) : std::nullopt;
    if (!names) return;
    for (const auto& inside : *names) {
        struct stat insideInfo;
        if (::fstatat(child.get(), inside.c_str(), &insideInfo, AT_SYMLINK_NOFOLLOW) != 0) continue;
        measure(child.get(), inside, insideInfo, pathBytes + 1 + inside.size(), depth + 1, total);
        if (total.problem) return;
    }
}

void Keeper::measurePlanned(const RemovalStep& step, Measure& total) const {
    Platform::ConfinedEntry entry =
        Platform::ConfinedPath::openEntry(step.path, step.execution.confineTo);
    if (!entry.opened()) return;
    if (S_ISDIR(entry.info.st_mode) && !step.execution.mayRemoveFolder) return;
    measure(entry.folder.get(), entry.name, entry.info, step.path.size(), 0, total);
}

std::optional<Problem> Keeper::checkRoomFor(const Measure& measure) const {
    const std::uint64_t written = files_ ? files_->manifestBytes : 0;
    if (written + measure.records > Manifest::kMaxBytes) {
        return Problem(Kind::kManifestFull, 0, {}, {},
                       static_cast<std::int64_t>(Manifest::kMaxBytes / (1024 * 1024)));
    }
    const std::uint64_t needed = measure.bytes + measure.records;
    auto free = store_.freeBytes();
    if (free && needed > *free) {
        return Problem(Kind::kStoreFull, 0, {}, {}, static_cast<std::int64_t>(needed),
                       static_cast<std::int64_t>(*free));
    }
    return std::nullopt;
}

std::optional<Problem> Keeper::checkRoom(const RemovalPlan& plan) const {
    Measure total;
    for (const auto& step : plan) {
        if (step.withheld()) continue;
        if (step.action != RemovalStep::Action::kDelete &&
            step.action != RemovalStep::Action::kRepair) {
            continue;
        }
        measurePlanned(step, total);
        if (total.problem) return total.problem;
    }
    return checkRoomFor(total);
}

std::variant<RemovalStep::Kept, Problem> Keeper::keep(const KuOriginal& original) {
    last_.reset();
    const RemovalStep& step = original.step;
    const OpenBase* base = baseOf(step);
    if (!base) return Problem(Kind::kOutsideTarget);
    if (auto problem = checkPlace(original, *base)) return *problem;
    Measure measured;
    if (original.isRepair()) {
        measured.bytes = original.bytes.size();
        measured.records = kRecordBytes + 2 * step.path.size();
    } else {
        measure(original.folder, std::string(original.name), original.info, step.path.size(), 0,
                measured);
    }
    if (measured.problem) return *measured.problem;
    if (auto problem = startEntry()) return *problem;
    if (auto problem = checkRoomFor(measured)) {
        dropEntryIfEmpty();
        return *problem;
    }

    Batch batch;
    std::variant<Taken, Problem> taken;
    if (original.isRepair()) {
        Item item =
            describe(original, nextNumber_++, step.path, original.info, original.folderInfo);
        item.repairedSha256 = Sha256::of(original.repaired);
        const int number = item.number;
        auto problem = storeBytes(item, original.bytes, batch);
        if (!problem) problem = add(std::move(item), batch);
        if (problem) {
            taken = *problem;
        } else {
            taken = Taken{number, {}, step.path, {}, false, std::to_string(number), {}};
        }
    } else {
        taken = keepEntry(original, original.folder, std::string(original.name), step.path,
                          original.info, original.folderInfo, std::nullopt, 0, batch);
    }
    std::optional<Problem> problem;
    if (auto* refusal = std::get_if<Problem>(&taken)) {
        problem = *refusal;
    } else {
        problem = commit(batch, std::get<Taken>(taken).number);
    }
    if (problem) {
        dropCopies(batch.copies);
        dropEntryIfEmpty();
        return *problem;
    }
    Taken& kept = std::get<Taken>(taken);
    const int number = kept.number;
    ++liveItems_;
    if (!original.isRepair()) {
        LastKept last{number, FileDescriptor(), std::move(kept)};
        if (last.taken.folder) {
            last.held = FileDescriptor(
                ::openat(original.folder, std::string(original.name).c_str(), kFolderFlags));
        }
        last_ = std::move(last);
    }
    return RemovalStep::Kept{header_.id, number, {}, {}};
}

std::variant<Keeper::Taken, Problem> Keeper::keepEntry(
    const KuOriginal& original, int folder, const std::string& name, const std::string& path,
    const struct stat& info, const struct stat& folderInfo, std::optional<int> partOf, int depth,
    Batch& batch) {
    Taken taken{0, name, path, FileIdentity::of(info), S_ISDIR(info.st_mode), {}, {}};
    if (S_ISREG(info.st_mode)) {
        FileDescriptor file(::openat(folder, name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held;
        if (!file.valid() || ::fstat(file.get(), &held) != 0) return systemProblem();
        if (FileIdentity::of(held) != taken.identity) return Problem(Kind::kChangedWhileKept);
        Item item = describe(original, nextNumber_++, path, held, folderInfo);
        item.partOf = partOf;
        item.attributes = Attributes::of(file.get());
        if (auto problem = storeFile(item, file.get(), batch)) return *problem;
        taken.number = item.number;
        taken.copy = item.storedAs;
        if (auto problem = add(std::move(item), batch)) return *problem;
        return taken;
    }
    if (S_ISLNK(info.st_mode)) {
        auto target = Platform::readLinkAt(folder, name);
        if (!target) return systemProblem();
        if (!sameEntry(folder, name, taken.identity)) return Problem(Kind::kChangedWhileKept);
        Item item = describe(original, nextNumber_++, path, info, folderInfo);
        item.partOf = partOf;
        item.size = target->size();
        item.sha256 = Sha256::of(*target);
        item.linkTarget = std::move(*target);
        taken.number = item.number;
        if (auto problem = add(std::move(item), batch)) return *problem;
        return taken;
    }
    if (!S_ISDIR(info.st_mode)) {
        // A pipe, a socket or a device holds nothing to copy: it is described, and removed.
        if (!sameEntry(folder, name, taken.identity)) return Problem(Kind::kChangedWhileKept);
        Item item = describe(original, nextNumber_++, path, info, folderInfo);
        item.partOf = partOf;
        item.size = 0;
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
            item.deviceNumber = static_cast<std::uint64_t>(info.st_rdev);
        }
        taken.number = item.number;
        if (auto problem = add(std::move(item), batch)) return *problem;
        return taken;
    }
    if (depth >= kMaxFolderDepth) return Problem(Kind::kNestedTooDeep, 0, {}, {}, kMaxFolderDepth);
    FileDescriptor child(::openat(folder, name.c_str(), kFolderFlags));
    struct stat held;
    if (!child.valid() || ::fstat(child.get(), &held) != 0) return systemProblem();
    if (FileIdentity::of(held) != taken.identity) return Problem(Kind::kChangedWhileKept);
    if (held.st_dev != folderInfo.st_dev) return Problem(Kind::kMountPoint);
    // The folder's number comes first, so what lies in it can name it; its record comes after
    // theirs, so a restore, which goes backwards, makes the folder before what goes into it.
    const int number = nextNumber_++;
    taken.number = number;
    Item item = describe(original, number, path, held, folderInfo);
    item.partOf = partOf;
    item.attributes = Attributes::of(child.get());
    if (auto problem =
            keepFolderContents(original, child.get(), path, number, depth, taken, batch)) {
        return *problem;
    }
    if (auto problem = add(std::move(item), batch)) return *problem;
    return taken;
}

std::optional<Problem> Keeper::keepFolderContents(const KuOriginal& original, int folder,
                                                  const std::string& path, int number, int depth,
                                                  Taken& taken, Batch& batch) {
    struct stat folderInfo;
    if (::fstat(folder, &folderInfo) != 0) return systemProblem();
    auto names = namesIn(folder);
    if (!names) return systemProblem();
    for (const auto& name : *names) {
        struct stat info;
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return systemProblem();
        }
        auto kept = keepEntry(original, folder, name, path + "/" + name, info, folderInfo, number,
                              depth + 1, batch);
        if (auto* problem = std::get_if<Problem>(&kept)) return *problem;
        taken.inside.push_back(std::get<Taken>(std::move(kept)));
    }
    return std::nullopt;
}

Item Keeper::describe(const KuOriginal& original, int number, const std::string& path,
                      const struct stat& info, const struct stat& folderInfo) const {
    const RemovalStep& step = original.step;
    auto threat = facts_.threatOf.find(step.path);
    Item item;
    item.number = number;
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

std::optional<Problem> Keeper::storeFile(Item& item, int from, Batch& batch) {
    const std::string name = std::to_string(item.number);
    FileDescriptor copy(::openat(files_->folder.get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0400));
    if (!copy.valid()) return Problem(Kind::kCopyFailed, errno);
    batch.copies.push_back(name);
    auto copied = KeptCopy::copy(from, copy.get());
    if (auto* problem = std::get_if<Problem>(&copied)) return *problem;
    item.size = std::get<KeptCopy::Copied>(copied).size;
    item.sha256 = std::get<KeptCopy::Copied>(copied).sha256;
    item.storedAs = name;
    return std::nullopt;
}

std::optional<Problem> Keeper::storeBytes(Item& item, std::string_view bytes, Batch& batch) {
    const std::string name = std::to_string(item.number);
    FileDescriptor copy(::openat(files_->folder.get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0400));
    if (!copy.valid()) return Problem(Kind::kCopyFailed, errno);
    batch.copies.push_back(name);
    if (!Platform::writeAll(copy.get(), bytes)) return Problem(Kind::kCopyFailed, errno);
    item.size = bytes.size();
    item.sha256 = Sha256::of(bytes);
    item.storedAs = name;
    return std::nullopt;
}

std::optional<Problem> Keeper::add(Item item, Batch& batch) {
    std::string record = Manifest::itemRecord(item);
    if (auto problem = Manifest::problemWithRecord(record)) return problem;
    batch.records += record;
    return std::nullopt;
}

std::optional<Problem> Keeper::commit(Batch& batch, int number) {
    if (auto problem = Store::append(*files_, batch.records)) return problem;
    // The copies and their records reach the disk together, once per original handed over,
    // before the original may go.
    if (auto problem = store_.sync()) {
        // The original stays in its place: the records written name nothing kept.
        Store::append(*files_, Manifest::discardedRecord(number));
        return problem;
    }
    return std::nullopt;
}

void Keeper::dropCopies(const std::vector<std::string>& copies) const {
    if (!files_) return;
    for (const auto& name : copies) ::unlinkat(files_->folder.get(), name.c_str(), 0);
}

void Keeper::dropEntryIfEmpty() {
    if (!files_ || liveItems_ > 0) return;
    files_.reset();
    store_.purge(header_.id);
    header_.id.clear();
    last_.reset();
}

bool Keeper::allThere(int folder, const Taken& taken) {
    for (const auto& inside : taken.inside) {
        if (!sameEntry(folder, inside.name, inside.identity)) return false;
        if (!inside.folder) continue;
        FileDescriptor child(::openat(folder, inside.name.c_str(), kFolderFlags));
        if (!child.valid() || !allThere(child.get(), inside)) return false;
    }
    return true;
}

void Keeper::copiesOf(const Taken& taken, std::vector<std::string>& copies) {
    if (!taken.copy.empty()) copies.push_back(taken.copy);
    for (const auto& inside : taken.inside) copiesOf(inside, copies);
}

void Keeper::pathsOf(const Taken& taken, std::vector<std::string>& paths) {
    paths.push_back(taken.path);
    for (const auto& inside : taken.inside) pathsOf(inside, paths);
}

void Keeper::settle(int folder, const Taken& taken, std::string& records,
                    std::vector<std::string>& copies, std::vector<std::string>& deleted) const {
    if (allThere(folder, taken)) {
        records += Manifest::discardedRecord(taken.number);
        copiesOf(taken, copies);
        return;
    }
    // The folder stays, and a restore puts back into it what went.
    records += Manifest::stayedRecord(taken.number);
    for (const auto& inside : taken.inside) {
        if (!sameEntry(folder, inside.name, inside.identity)) {
            pathsOf(inside, deleted);
            continue;
        }
        if (!inside.folder) {
            records += Manifest::discardedRecord(inside.number);
            copiesOf(inside, copies);
            continue;
        }
        FileDescriptor child(::openat(folder, inside.name.c_str(), kFolderFlags));
        // A folder that cannot be looked into keeps what was taken from it.
        if (child.valid()) settle(child.get(), inside, records, copies, deleted);
    }
}

std::vector<std::string> Keeper::discard(const RemovalStep::Kept& kept) {
    if (!files_ || kept.entry != header_.id) return {};
    std::string records;
    std::vector<std::string> copies;
    std::vector<std::string> deleted;
    if (last_ && last_->item == kept.item) {
        struct stat now;
        if (!last_->taken.folder) {
            records = Manifest::discardedRecord(kept.item);
            copiesOf(last_->taken, copies);
        } else if (last_->held.valid() && ::fstat(last_->held.get(), &now) == 0 &&
                   now.st_nlink > 0) {
            settle(last_->held.get(), last_->taken, records, copies, deleted);
        } else {
            // The folder is gone with everything in it: all of it stays kept.
            pathsOf(last_->taken, deleted);
        }
    } else {
        // A repair, whose list is still in its place.
        records = Manifest::discardedRecord(kept.item);
        copies.push_back(std::to_string(kept.item));
    }
    last_.reset();
    // A copy goes only once the manifest no longer names it.
    if (!records.empty() && !Store::append(*files_, records) &&
        ::fdatasync(files_->manifest.get()) == 0) {
        dropCopies(copies);
    }
    if (deleted.empty()) {
        --liveItems_;
        dropEntryIfEmpty();
    }
    return deleted;
}

}  // namespace Quarantine
