// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/TextFileSearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/FileDescriptor.h"
#include "Platform/FileManager.h"
#include "Platform/Utf8.h"

namespace Platform {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// How many bytes at the end of text start a UTF-8 sequence that the next chunk completes.
std::size_t incompleteTail(std::string_view text) {
    const std::size_t lookBack = std::min<std::size_t>(3, text.size());
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: keep looking for the lead
        return utf8SequenceLength(byte) > back ? back : 0;
    }
    return 0;
}

}  // namespace

TextSearch TextFileSearch::search(const std::string& path, std::string_view needle,
                                  const std::string& confineTo) {
    auto unreadable = [](Problem reason) {
        return TextSearch{TextSearch::Status::kUnreadable, std::move(reason)};
    };
    OpenedForScan file = FileManager::openForScan(path, confineTo);
    if (file.status == OpenedForScan::Status::kAbsent) return {};
    if (file.status == OpenedForScan::Status::kUnreadable)
        return unreadable(std::move(file.reason));
    const FileDescriptor& fd = file.fd;

    bool found = false;
    // The bytes of a UTF-8 sequence that the next chunk completes, and the end of what was read
    // so far, so a needle that straddles two chunks is found too.
    std::string pendingSequence;
    std::string searchTail;
    char buffer[kChunkBytes];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return unreadable(Problem::fromErrno(errno));
        }
        if (count == 0) break;
        const std::string_view chunk(buffer, static_cast<std::size_t>(count));

        std::string text = pendingSequence + std::string(chunk);
        const std::size_t tail = incompleteTail(text);
        if (!isValidUtf8(std::string_view(text).substr(0, text.size() - tail))) {
            return {TextSearch::Status::kNotUtf8, {}};
        }
        pendingSequence = text.substr(text.size() - tail);

        std::string window = searchTail + std::string(chunk);
        found = found || window.find(needle) != std::string::npos;
        const std::size_t keep = std::min(window.size(), needle.empty() ? 0 : needle.size() - 1);
        searchTail = window.substr(window.size() - keep);
    }
    if (!pendingSequence.empty()) return {TextSearch::Status::kNotUtf8, {}};
    return {found ? TextSearch::Status::kFound : TextSearch::Status::kNotFound, {}};
}

}  // namespace Platform
