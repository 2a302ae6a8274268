// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/KeptCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "Quarantine/Sha256.h"

namespace Quarantine {
namespace {

using Platform::Problem;
using Kind = Platform::Problem::Kind;

constexpr std::size_t kPiece = 1024 * 1024;

// Hands each data piece of the open file from offset 0 to size to take, and each hole's length
// to skip. A file system that cannot tell holes gives the whole file as data.
class Pieces {
  public:
    using Take = std::function<bool(std::string_view bytes, off_t at)>;
    using Skip = std::function<bool(off_t length)>;

    Pieces(int fd, off_t size) : fd_(fd), size_(size), buffer_(kPiece) {}

    // 0, or the errno that stopped it (EIO when the file ended early).
    int each(const Take& take, const Skip& skip) {
        off_t at = 0;
        while (at < size_) {
            off_t data = ::lseek(fd_, at, SEEK_DATA);
            if (data < 0) {
                if (errno == ENXIO) {
                    data = size_;
                } else if (errno == EINVAL || errno == EOPNOTSUPP) {
                    data = at;
                } else {
                    return errno;
                }
            }
            data = std::min(data, size_);
            if (data > at && !skip(data - at)) return errno ? errno : EIO;
            off_t hole = data < size_ ? ::lseek(fd_, data, SEEK_HOLE) : size_;
            if (hole < 0) hole = size_;
            hole = std::min(hole, size_);
            if (int error = readRange(data, hole, take)) return error;
            at = hole;
        }
        return 0;
    }

  private:
    int readRange(off_t from, off_t to, const Take& take) {
        while (from < to) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(kPiece)));
            const ssize_t count = ::pread(fd_, buffer_.data(), want, from);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return errno;
            if (count == 0) return EIO;
            if (!take(std::string_view(buffer_.data(), static_cast<std::size_t>(count)), from)) {
                return errno ? errno : EIO;
            }
            from += count;
        }
        return 0;
    }

    int fd_;
    off_t size_;
    std::vector<char> buffer_;
};

bool writeAt(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += written;
    }
    return true;
}

void addZeros(Sha256& sha, off_t length) {
    static const std::vector<char> zeros(kPiece, '\0');
    while (length > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<off_t>(length, static_cast<off_t>(kPiece)));
        sha.add(std::string_view(zeros.data(), piece));
        length -= static_cast<off_t>(piece);
    }
}

// Moves size bytes of from into to (when given), hashing them; 0 or the errno.
int move(int from, off_t size, int to, Sha256& sha) {
    errno = 0;
    Pieces pieces(from, size);
    int error = pieces.each(
        [&](std::string_view bytes, off_t at) {
            errno = 0;
            sha.add(bytes);
            return to < 0 || writeAt(to, bytes, at);
        },
        [&](off_t length) {
            errno = 0;
            addZeros(sha, length);
            return true;
        });
    // A hole at the end is the file's length, not a byte written.
    if (!error && to >= 0 && ::ftruncate(to, size) != 0) error = errno;
    return error;
}

}  // namespace

std::variant<KeptCopy::Copied, Problem> KeptCopy::copy(int from, int to) {
    struct stat info;
    if (::fstat(from, &info) != 0) return Problem(Kind::kCopyFailed, errno);
    Sha256 sha;
    if (int error = move(from, info.st_size, to, sha)) return Problem(Kind::kCopyFailed, error);
    return Copied{static_cast<std::uint64_t>(info.st_size), sha.digest()};
}

std::optional<Problem> KeptCopy::check(int copy, std::uint64_t size, const std::string& sha256,
                                       int to) {
    struct stat info;
    if (::fstat(copy, &info) != 0) return Problem(Kind::kKeptCopyUnreadable, errno);
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != size) {
        return Problem(Kind::kKeptCopyDamaged);
    }
    Sha256 sha;
    if (int error = move(copy, info.st_size, to, sha)) {
        return to >= 0 && error != EIO ? Problem::fromErrno(error)
                                       : Problem(Kind::kKeptCopyUnreadable, error);
    }
    if (sha.digest() != sha256) return Problem(Kind::kKeptCopyDamaged);
    return std::nullopt;
}

}  // namespace Quarantine
