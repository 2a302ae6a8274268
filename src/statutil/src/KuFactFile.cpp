// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuFactFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Platform/FileDescriptor.h"
#include "statutil/src/KuLogUtil.h"

using Platform::FileDescriptor;

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

// Reads until end of file or until wanted bytes are in; the errno of a failed read otherwise.
int readUpTo(int fd, std::size_t wanted, std::string& bytes) {
    char chunk[4096];
    while (bytes.size() < wanted) {
        std::size_t request = std::min(sizeof chunk, wanted - bytes.size());
        ssize_t got = ::read(fd, chunk, request);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return 0;
}

}  // namespace

KuFactFile KuFactFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    KuFactFile result;
    // Opening a named pipe for reading would wait for a writer; without blocking it opens at once
    // and the check below turns it away.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        result.error = errno;
        return result;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        // A folder keeps the error a read of it gives, which callers already report.
        if (S_ISDIR(status.st_mode)) {
            result.error = EISDIR;
            return result;
        }
        KuLog(0, "[%s] %@ is %@, not read", "KuFactFile", path.string(), kindOf(status.st_mode));
        result.error = EINVAL;
        return result;
    }
    std::string bytes;
    if (int error = readUpTo(file.get(), maxBytes + 1, bytes); error != 0) {
        result.error = error;
        return result;
    }
    result.longer = bytes.size() > maxBytes;
    if (result.longer) bytes.resize(maxBytes);
    result.bytes = std::move(bytes);
    return result;
}
