// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Worker/LineReader.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace Worker {

bool LineReader::fill() {
    if (ended_) return false;
    std::array<char, 16 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count > 0) {
            buffer_.append(chunk.data(), static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) continue;
        ended_ = true;
        return false;
    }
}

LineReader::Next LineReader::next() {
    bool skipping = false;
    for (;;) {
        const auto end = buffer_.find('\n');
        if (end != std::string::npos) {
            if (skipping || end > maxLineBytes_) {
                buffer_.erase(0, end + 1);
                return TooLong{};
            }
            Line line{buffer_.substr(0, end)};
            buffer_.erase(0, end + 1);
            return line;
        }
        if (buffer_.size() > maxLineBytes_) {
            // Past the bound with no end in sight: drop what came, remember to drop the rest.
            skipping = true;
            buffer_.clear();
        }
        if (!fill()) {
            if (skipping) return TooLong{};
            if (buffer_.empty()) return End{};
            Line last{std::move(buffer_)};
            buffer_.clear();
            return last;
        }
    }
}

}  // namespace Worker
