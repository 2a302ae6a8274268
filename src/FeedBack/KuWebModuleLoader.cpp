// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebModuleLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "FeedBack/KuWebService/KuWebServiceError.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"

namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& overridePath() {
    static std::optional<std::string> path;
    return path;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file a loaded object was mapped from, found by the address of its dynamic section in the
// process's map.
std::optional<FileIdentity> loadedFileOf(void* handle) {
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return std::nullopt;
    const auto address = reinterpret_cast<unsigned long>(map->l_ld);
    std::unique_ptr<FILE, int (*)(FILE*)> maps(std::fopen("/proc/self/maps", "re"), std::fclose);
    if (!maps) return std::nullopt;
    unsigned long start = 0, end = 0, inode = 0;
    unsigned int major = 0, minor = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps.get())) {
        if (std::sscanf(line, "%lx-%lx %*s %*x %x:%x %lu", &start, &end, &major, &minor, &inode) ==
                5 &&
            start <= address && address < end) {
            return FileIdentity{makedev(major, minor), static_cast<ino_t>(inode)};
        }
    }
    return std::nullopt;
}

// Whether `name` would give back an object loaded from another file than `fd`'s. The loader
// knows a loaded object by every name it was asked for under (a descriptor number that once named
// another module names it still) and by its file (the same module asked for again is the one
// already loaded, which may be used).
bool nameIsTaken(const std::string& name, int fd) {
    void* earlier = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!earlier) return false;
    struct stat status {};
    const std::optional<FileIdentity> loaded = loadedFileOf(earlier);
    ::dlclose(earlier);
    return ::fstat(fd, &status) != 0 || loaded != FileIdentity{status.st_dev, status.st_ino};
}

// A name of the open file `fd` that no other loaded object has. The loader knows an object by the
// name it was loaded under, so a descriptor number that once named another module would give that
// one back; the descriptor is then copied to higher numbers until one names nothing loaded. The
// copies made on the way stay open in `copies` until the file is loaded.
std::optional<std::string> unusedNameOf(int fd, std::vector<Platform::FileDescriptor>& copies) {
    constexpr int kMostCopies = 64;
    for (int attempt = 0; attempt <= kMostCopies; ++attempt) {
        const int current = copies.empty() ? fd : copies.back().get();
        std::string name = "/proc/self/fd/" + std::to_string(current);
        if (!nameIsTaken(name, current)) return name;
        Platform::FileDescriptor copy(::fcntl(current, F_DUPFD_CLOEXEC, current + 1));
        if (!copy.valid()) return std::nullopt;
        copies.push_back(std::move(copy));
    }
    return std::nullopt;
}

std::string lastLoaderError() {
    const char* text = ::dlerror();
    return text ? text : "unknown error";
}

// A file any user may change could make a program that runs as root run their code.
std::optional<std::string> unsafeFileProblem(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::string("cannot be examined: ") + std::strerror(errno);
    if (!S_ISREG(status.st_mode)) return std::string("is not a regular file");
    if (status.st_mode & S_IWOTH) return std::string("may be changed by any user");
    return std::nullopt;
}

}  // namespace

void KuWebModule::Closer::operator()(void* handle) const { ::dlclose(handle); }

KuWebModule::KuWebModule(const std::string& path) {
    if (auto problem = load(path)) {
        failure_ = "the web client module " + path + " " + *problem;
        entries_ = nullptr;
        handle_.reset();
    }
}

std::optional<std::string> KuWebModule::load(const std::string& path) {
    // The file is examined and then loaded through the same descriptor, so what was examined is
    // what runs even if the name is pointed elsewhere in between.
    // Without blocking: a FIFO put in its place must not hold the program up.
    const Platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return std::string("cannot be opened: ") + std::strerror(errno);
    if (auto problem = unsafeFileProblem(file.get())) return problem;
    std::vector<Platform::FileDescriptor> copies;
    const std::optional<std::string> byDescriptor = unusedNameOf(file.get(), copies);
    if (!byDescriptor) return std::string("cannot be given a name of its own");
    handle_.reset(::dlopen(byDescriptor->c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle_) return "cannot be loaded: " + lastLoaderError();
    auto entry =
        reinterpret_cast<KuWebModuleEntryFunction>(::dlsym(handle_.get(), kKuWebModuleEntrySymbol));
    if (!entry) return std::string("has no table of entries");
    entries_ = entry();
    if (!entries_ || entries_->layout != kKuWebModuleLayout ||
        entries_->tableSize != sizeof(KuWebModuleEntries)) {
        return std::string("belongs to another build of DeziZavure");
    }
    return std::nullopt;
}

Platform::HttpExchange KuWebModule::sendBlocking(const Platform::HttpRequest& request,
                                                 const Platform::HttpObserver& observer) const {
    if (entries_) return entries_->sendBlocking(request, observer);
    Platform::HttpExchange failed;
    failed.error = Platform::HttpError{kKuWebModuleMissingHttpCode, failure_.value_or("")};
    return failed;
}

std::optional<std::string> KuWebModule::renderFeedBackDocument(
    const std::optional<KuThreatFiles>& files, const KuFeedBackFields& fields) const {
    if (!entries_) return std::nullopt;
    return entries_->renderFeedBackDocument(files, fields);
}

std::optional<KuFeedBackReply> KuWebModule::readReply(
    const std::optional<std::string>& data) const {
    if (!entries_) return std::nullopt;
    return entries_->readReply(data);
}

const KuWebModule& KuWebModule::shared() {
    // Never closed: an exchange on another thread may still run in it while the process ends.
    static const KuWebModule* const module = [] {
        std::optional<std::string> named;
        {
            std::lock_guard lock(overrideMutex());
            named = overridePath();
        }
        return new KuWebModule(named ? *named : installedPath());
    }();
    return *module;
}

void KuWebModule::useForThisProcess(std::string path) {
    std::lock_guard lock(overrideMutex());
    overridePath() = std::move(path);
}

std::string KuWebModule::installedPath() {
    return Platform::Paths::installedBesideThisProgram(DEZI_WEB_MODULE_FROM_BINDIR,
                                                       DEZI_WEB_MODULE_INSTALLED);
}
