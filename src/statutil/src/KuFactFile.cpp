#include "KuFactFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Platform/FileDescriptor.h"

using Platform::FileDescriptor;

KuFactFile KuFactFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    KuFactFile result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        result.error = errno;
        return result;
    }
    std::string bytes;
    std::size_t wanted = maxBytes + 1;
    char chunk[4096];
    while (bytes.size() < wanted) {
        std::size_t request = std::min(sizeof chunk, wanted - bytes.size());
        ssize_t got = ::read(file.get(), chunk, request);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            return result;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    result.longer = bytes.size() > maxBytes;
    if (result.longer) bytes.resize(maxBytes);
    result.bytes = std::move(bytes);
    return result;
}
