// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/LogRouting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CommandLine/JsonEnvelope.h"
#include "CommandLine/TerminalText.h"

namespace CommandLine {

std::variant<Platform::FileDescriptor, std::string> LogRouting::openLogFile(
    const std::string& path) {
    Platform::FileDescriptor file(::open(
        path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (!file.valid()) {
        if (errno == ELOOP) return "log file " + path + " is a symbolic link";
        return "cannot open log file " + path + ": " + std::strerror(errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "log file " + path + " is not a regular file";
    }
    // A hard link in a folder anyone may write to can name a file the caller never meant.
    if (info.st_nlink > 1) return "log file " + path + " has other names (hard links)";
    return file;
}

LogRouting::LogRouting(std::ostream& standardError, bool showOnStandardError,
                       Platform::FileDescriptor logFile)
    : standardError_(standardError),
      showOnStandardError_(showOnStandardError),
      logFile_(std::move(logFile)) {
    previous_ = Platform::DiagnosticLog::setSink([this](std::string_view line) { route(line); });
}

LogRouting::~LogRouting() { Platform::DiagnosticLog::setSink(std::move(previous_)); }

void LogRouting::route(std::string_view line) const {
    std::string copy(line);
    ::syslog(LOG_USER | Platform::syslogPriority(line), "%s", copy.c_str());
    // A log line quotes paths from the scanned disk; escaping keeps it one line and harmless.
    const std::string shown = TerminalText::escaped(line);
    if (showOnStandardError_) standardError_ << shown << '\n' << std::flush;
    if (logFile_.valid()) {
        std::string entry =
            JsonEnvelope::utcTimestamp(JsonEnvelope::Clock::now()) + " " + shown + "\n";
        // One write per line, so lines of runs that share the file never interleave.
        [[maybe_unused]] ssize_t written = ::write(logFile_.get(), entry.data(), entry.size());
    }
}

}  // namespace CommandLine
