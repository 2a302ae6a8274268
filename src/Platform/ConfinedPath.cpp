// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/ConfinedPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <vector>

#include "Platform/FileBytes.h"
#include "Platform/Paths.h"

namespace Platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// More links than this on one path is a loop, or someone playing games.
constexpr int kMaxLinkHops = 16;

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

// Walks folder components from the base, following only root's links that stay inside it.
class FolderWalk {
  public:
    // baseFolder, when given, is the base already open: the walk starts over from it and never
    // looks the base up by its path again.
    explicit FolderWalk(std::string resolvedBase, int baseFolder = -1)
        : base_(std::move(resolvedBase)), baseFolder_(baseFolder) {}

    ConfinedParent walk(std::deque<std::string> pending, std::string name) {
        if (!restart()) return failure(FileError::fromErrno(errno));
        if (auto error = descend(pending)) return failure(std::move(*error));
        return ConfinedParent{std::move(current_), std::move(name), std::nullopt};
    }

    // The same walk, and then the entry itself: a link that root made is followed while it stays
    // inside the base, anyone else's is refused, and the entry is held by an O_PATH descriptor,
    // which never opens a device or a pipe.
    ConfinedEntry walkToEntry(std::deque<std::string> pending, std::string name) {
        if (!restart()) return entryFailure(FileError::fromErrno(errno));
        for (int hops = 0;; ++hops) {
            if (auto error = descend(pending)) return entryFailure(std::move(*error));
            FileDescriptor entry(
                ::openat(current_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat info {};
            if (!entry.valid() || ::fstat(entry.get(), &info) != 0) {
                return entryFailure(FileError::fromErrno(errno));
            }
            if (!S_ISLNK(info.st_mode)) {
                return ConfinedEntry{std::move(current_), std::move(name), std::move(entry), info,
                                     std::nullopt};
            }
            if (info.st_uid != 0) return entryFailure(FileError::refused(Problem::Kind::kLink));
            auto target = readLinkAt(entry.get(), "");
            if (!target) return entryFailure(FileError::fromErrno(errno));
            if (hops >= kMaxLinkHops) return entryFailure(FileError::fromErrno(ELOOP));
            if (!enqueueLinkTarget(*target, pending) || pending.empty()) {
                return entryFailure(FileError::refused(leadsOutside(describe(name))));
            }
            name = std::move(pending.back());
            pending.pop_back();
            if (name == "." || name == "..") {
                return entryFailure(FileError::refused(Problem::Kind::kLink));
            }
        }
    }

  private:
    // Opens each pending folder in turn from the current one.
    std::optional<FileError> descend(std::deque<std::string>& pending) {
        int hops = 0;
        while (!pending.empty()) {
            std::string component = std::move(pending.front());
            pending.pop_front();
            if (component == ".") continue;
            if (component == "..") {
                if (walked_.empty()) return FileError::refused(Problem::Kind::kLinkLeadsOutside);
                walked_.pop_back();
                pending.insert(pending.begin(), walked_.begin(), walked_.end());
                if (!restart()) return FileError::fromErrno(errno);
                continue;
            }
            FileDescriptor child(::openat(current_.get(), component.c_str(), kFolderFlags));
            if (child.valid()) {
                current_ = std::move(child);
                walked_.push_back(std::move(component));
                continue;
            }
            const int openError = errno;
            if (openError != ELOOP && openError != ENOTDIR) return FileError::fromErrno(openError);
            auto target = followableLink(component);
            if (!target) return linkRefusal(component, openError);
            if (++hops > kMaxLinkHops) return FileError::fromErrno(ELOOP);
            if (!enqueueLinkTarget(*target, pending)) {
                return FileError::refused(leadsOutside(describe(component)));
            }
        }
        return std::nullopt;
    }

    bool restart() {
        walked_.clear();
        current_ = FileDescriptor(
            baseFolder_ >= 0 ? ::openat(baseFolder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return current_.valid();
    }

    // The target of a link that root made, or nothing when the entry is no link or someone
    // else's: that is the swap the walk guards against.
    std::optional<std::string> followableLink(const std::string& component) {
        struct stat info;
        if (::fstatat(current_.get(), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode) || info.st_uid != 0) return std::nullopt;
        return readLinkAt(current_.get(), component);
    }

    FileError linkRefusal(const std::string& component, int openError) {
        struct stat info;
        if (::fstatat(current_.get(), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode)) {
            return FileError::refused({Problem::Kind::kForeignLink, 0, describe(component)});
        }
        return FileError::fromErrno(openError);
    }

    // A relative target continues from the folder that holds the link; an absolute one starts
    // over from the base and must lie inside it.
    bool enqueueLinkTarget(const std::string& target, std::deque<std::string>& pending) {
        std::deque<std::string> targetComponents;
        if (target.starts_with('/')) {
            const std::string normal = std::filesystem::path(target).lexically_normal().string();
            if (!Paths::isPathAtOrBelow(normal, base_)) return false;
            const std::string_view inside =
                std::string_view(normal).substr(base_ == "/" ? 0 : base_.size());
            targetComponents = componentsOf(inside);
            targetComponents.insert(targetComponents.end(), pending.begin(), pending.end());
            pending = std::move(targetComponents);
            return restart();
        }
        targetComponents = componentsOf(target);
        pending.insert(pending.begin(), targetComponents.begin(), targetComponents.end());
        return true;
    }

    Problem leadsOutside(std::string link) const {
        return {Problem::Kind::kLinkLeadsOutside, 0, std::move(link), base_};
    }

    std::string describe(const std::string& component) const {
        std::string path = base_;
        for (const auto& walked : walked_) path = Paths::appendingPathComponent(path, walked);
        return Paths::appendingPathComponent(path, component);
    }

    static ConfinedParent failure(FileError error) {
        return ConfinedParent{FileDescriptor(), std::string(), std::move(error)};
    }
    static ConfinedEntry entryFailure(FileError error) {
        return ConfinedEntry{
            FileDescriptor(), std::string(), FileDescriptor(), {}, std::move(error)};
    }

    std::string base_;
    int baseFolder_ = -1;
    FileDescriptor current_;
    std::vector<std::string> walked_;
};

}  // namespace

namespace {

// The base resolved once, and the folders from it to the path's last component, which is set apart
// as the entry's name; or why the path cannot be walked at all.
struct WalkStart {
    std::string resolvedBase;
    std::deque<std::string> folders;
    std::string name;
    std::optional<FileError> error;
};

// With resolvedBase given, the base is not resolved again: it is the path of the folder open.
WalkStart startWalk(const std::string& path, const std::string& base,
                    const std::string* resolvedBase = nullptr) {
    auto refuse = [&base](Problem::Kind why, std::string subject = {}) {
        return WalkStart{{}, {}, {}, FileError::refused({why, 0, std::move(subject), base})};
    };
    if (!Paths::isPathAtOrBelow(path, base)) return refuse(Problem::Kind::kOutsideFolder);
    std::string_view trimmedBase = base;
    while (trimmedBase.size() > 1 && trimmedBase.back() == '/') trimmedBase.remove_suffix(1);
    std::deque<std::string> components =
        componentsOf(std::string_view(path).substr(trimmedBase == "/" ? 0 : trimmedBase.size()));
    if (components.empty()) return refuse(Problem::Kind::kNamesFolderItself);
    for (const auto& component : components) {
        if (component == "." || component == "..") {
            return refuse(Problem::Kind::kDotComponent, component);
        }
    }
    std::string resolvedPath;
    if (resolvedBase) {
        resolvedPath = *resolvedBase;
    } else {
        std::optional<std::string> resolved = ResolvedBasesScope::resolve(base);
        if (!resolved) return {{}, {}, {}, FileError::fromErrno(errno)};
        resolvedPath = std::move(*resolved);
    }
    std::string name = std::move(components.back());
    components.pop_back();
    return {std::move(resolvedPath), std::move(components), std::move(name), std::nullopt};
}

thread_local ResolvedBasesScope* innermostScope = nullptr;

std::optional<std::string> resolvedNow(const std::string& base) {
    char resolved[PATH_MAX];
    if (!::realpath(base.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

}  // namespace

ResolvedBasesScope::ResolvedBasesScope() : outer_(innermostScope) { innermostScope = this; }

ResolvedBasesScope::~ResolvedBasesScope() { innermostScope = outer_; }

std::optional<std::string> ResolvedBasesScope::resolve(const std::string& base) {
    if (!innermostScope) return resolvedNow(base);
    auto& remembered = innermostScope->resolved_;
    for (const auto& [given, resolved] : remembered) {
        if (given == base) return resolved;
    }
    std::optional<std::string> resolved = resolvedNow(base);
    if (resolved) remembered.emplace_back(base, *resolved);
    return resolved;
}

ConfinedParent ConfinedPath::openParent(const std::string& path, const std::string& base) {
    WalkStart start = startWalk(path, base);
    if (start.error) return ConfinedParent{FileDescriptor(), std::string(), std::move(start.error)};
    return FolderWalk(start.resolvedBase).walk(std::move(start.folders), std::move(start.name));
}

ConfinedParent ConfinedPath::openParentIn(const std::string& path, const OpenBase& base) {
    WalkStart start = startWalk(path, base.path, &base.resolved);
    if (start.error) return ConfinedParent{FileDescriptor(), std::string(), std::move(start.error)};
    return FolderWalk(start.resolvedBase, base.folder)
        .walk(std::move(start.folders), std::move(start.name));
}

ConfinedEntry ConfinedPath::openEntryIn(const std::string& path, const OpenBase& base) {
    WalkStart start = startWalk(path, base.path, &base.resolved);
    if (start.error) {
        return ConfinedEntry{
            FileDescriptor(), std::string(), FileDescriptor(), {}, std::move(start.error)};
    }
    return FolderWalk(start.resolvedBase, base.folder)
        .walkToEntry(std::move(start.folders), std::move(start.name));
}

ConfinedEntry ConfinedPath::openEntry(const std::string& path, const std::string& base) {
    WalkStart start = startWalk(path, base);
    if (start.error) {
        return ConfinedEntry{
            FileDescriptor(), std::string(), FileDescriptor(), {}, std::move(start.error)};
    }
    return FolderWalk(start.resolvedBase)
        .walkToEntry(std::move(start.folders), std::move(start.name));
}

}  // namespace Platform
