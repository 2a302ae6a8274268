// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace CommandLine {

std::optional<std::string> closeStandardOutput() {
    // std::cout writes through stdout's buffer; what is still there goes now. Flushed here
    // first, as the reason of a failure is only known right after it.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushError = flushed ? 0 : errno;
    std::cout.flush();
    const bool clean = flushed && !std::ferror(stdout) && std::cout.good();
    // Closing reports what only shows at the end (a file system that writes late).
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int closeError = closed ? 0 : errno;
    if (clean && closed) return std::nullopt;
    // An earlier write that failed leaves its mark on the stream but not always its reason.
    const int reason = flushError != 0 ? flushError : closeError;
    return reason != 0 ? std::string(std::strerror(reason)) : std::string("output was lost");
}

}  // namespace CommandLine
