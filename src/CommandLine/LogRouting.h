// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "Platform/DiagnosticLog.h"
#include "Platform/FileDescriptor.h"

namespace CommandLine {

// Where the log lines of a run go while it lives: always to the system log; to standard error only
// when the user asked to see them; to a log file when one was named. Restores the previous
// destination when it goes.
class LogRouting {
  public:
    // Opens FILE for appending, creating it readable by its owner alone: the log names the
    // infected files of the machine. A symbolic link, a file with other names (hard links), a
    // file of another user or anything but a regular file is refused without being opened for
    // writing (a named pipe cannot hold the run up, a device is never set off), so a root run
    // cannot be made to append to a file someone else chose.
    static std::variant<Platform::FileDescriptor, std::string> openLogFile(const std::string& path);

    LogRouting(std::ostream& standardError, bool showOnStandardError,
               Platform::FileDescriptor logFile);
    ~LogRouting();
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;

  private:
    void route(std::string_view line) const;

    std::ostream& standardError_;
    bool showOnStandardError_;
    Platform::FileDescriptor logFile_;
    Platform::DiagnosticLog::Sink previous_;
};

}  // namespace CommandLine
