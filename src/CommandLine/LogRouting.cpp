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

namespace {

constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Why an existing entry may not take our log lines, judged on the entry itself.
std::optional<std::string> refusalOf(const std::string& path, const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "log file " + path + " is a symbolic link";
    if (!S_ISREG(info.st_mode)) {
        return "log file " + path + " is not a regular file (" + kindOf(info.st_mode) + ")";
    }
    // Lines appended to someone else's file would be read, or steered, by that someone.
    if (info.st_uid != ::geteuid()) {
        return "log file " + path + " belongs to another user (uid " + std::to_string(info.st_uid) +
               ")";
    }
    // A hard link in a folder anyone may write to can name a file the caller never meant.
    if (info.st_nlink > 1) return "log file " + path + " has other names (hard links)";
    return std::nullopt;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens for writing the very file that `handle` (an O_PATH descriptor) holds, so nothing swapped
// in at the path since it was judged is ever opened: through /proc, else by the path again,
// checked to be the same file.
std::variant<Platform::FileDescriptor, std::string> reopenForAppending(
    const std::string& path, const Platform::FileDescriptor& handle, const struct stat& judged) {
    const std::string self = "/proc/self/fd/" + std::to_string(handle.get());
    Platform::FileDescriptor file(::open(self.c_str(), kAppendFlags));
    if (!file.valid() && errno == ENOENT) {
        file = Platform::FileDescriptor(::open(path.c_str(), kAppendFlags | O_NOFOLLOW));
    }
    struct stat opened {};
    if (!file.valid()) return "cannot open log file " + path + ": " + std::strerror(errno);
    if (::fstat(file.get(), &opened) != 0 || !sameFile(opened, judged)) {
        return "log file " + path + " changed while it was opened";
    }
    return file;
}

}  // namespace

std::variant<Platform::FileDescriptor, std::string> LogRouting::openLogFile(
    const std::string& path) {
    // A new file is ours and regular by construction.
    Platform::FileDescriptor created(
        ::open(path.c_str(), kAppendFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (created.valid()) return created;
    if (errno != EEXIST) return "cannot open log file " + path + ": " + std::strerror(errno);

    // An existing entry is judged before it is opened for writing: opening a named pipe would
    // wait for a reader, and opening a device can set it off.
    Platform::FileDescriptor handle(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!handle.valid() || ::fstat(handle.get(), &info) != 0) {
        return "cannot open log file " + path + ": " + std::strerror(errno);
    }
    if (auto refusal = refusalOf(path, info)) return *refusal;
    return reopenForAppending(path, handle, info);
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
