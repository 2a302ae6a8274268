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

std::optional<std::string> readLinkAt(int folder, const std::string& name) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// Walks folder components from the base, following only root's links that stay inside it.
class FolderWalk {
  public:
    explicit FolderWalk(std::string resolvedBase) : base_(std::move(resolvedBase)) {}

    ConfinedParent walk(std::deque<std::string> pending, std::string name) {
        if (!restart()) return failure(FileError::fromErrno(errno));
        int hops = 0;
        while (!pending.empty()) {
            std::string component = std::move(pending.front());
            pending.pop_front();
            if (component == ".") continue;
            if (component == "..") {
                if (walked_.empty()) return failure(FileError::refused("a link leads outside"));
                walked_.pop_back();
                pending.insert(pending.begin(), walked_.begin(), walked_.end());
                if (!restart()) return failure(FileError::fromErrno(errno));
                continue;
            }
            FileDescriptor child(::openat(current_.get(), component.c_str(), kFolderFlags));
            if (child.valid()) {
                current_ = std::move(child);
                walked_.push_back(std::move(component));
                continue;
            }
            const int openError = errno;
            if (openError != ELOOP && openError != ENOTDIR) {
                return failure(FileError::fromErrno(openError));
            }
            auto target = followableLink(component);
            if (!target) return failure(linkRefusal(component, openError));
            if (++hops > kMaxLinkHops) return failure(FileError::fromErrno(ELOOP));
            if (!enqueueLinkTarget(*target, pending)) {
                return failure(FileError::refused(describe(component) + " leads outside " + base_));
            }
        }
        return ConfinedParent{std::move(current_), std::move(name), std::nullopt};
    }

  private:
    bool restart() {
        walked_.clear();
        current_ = FileDescriptor(::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
            return FileError::refused(describe(component) +
                                      " is a link that root did not make; it is not followed");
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

    std::string describe(const std::string& component) const {
        std::string path = base_;
        for (const auto& walked : walked_) path = Paths::appendingPathComponent(path, walked);
        return Paths::appendingPathComponent(path, component);
    }

    static ConfinedParent failure(FileError error) {
        return ConfinedParent{FileDescriptor(), std::string(), std::move(error)};
    }

    std::string base_;
    FileDescriptor current_;
    std::vector<std::string> walked_;
};

}  // namespace

ConfinedParent ConfinedPath::openParent(const std::string& path, const std::string& base) {
    auto refuse = [](std::string why) {
        return ConfinedParent{FileDescriptor(), std::string(), FileError::refused(std::move(why))};
    };
    if (!Paths::isPathAtOrBelow(path, base)) return refuse("it lies outside " + base);
    std::string_view trimmedBase = base;
    while (trimmedBase.size() > 1 && trimmedBase.back() == '/') trimmedBase.remove_suffix(1);
    std::deque<std::string> components =
        componentsOf(std::string_view(path).substr(trimmedBase == "/" ? 0 : trimmedBase.size()));
    if (components.empty()) return refuse("it names " + base + " itself");
    for (const auto& component : components) {
        if (component == "." || component == "..") {
            return refuse("the path holds a \"" + component + "\" component");
        }
    }
    char resolved[PATH_MAX];
    if (!::realpath(base.c_str(), resolved)) {
        return ConfinedParent{FileDescriptor(), std::string(), FileError::fromErrno(errno)};
    }
    std::string name = std::move(components.back());
    components.pop_back();
    return FolderWalk(resolved).walk(std::move(components), std::move(name));
}

}  // namespace Platform
