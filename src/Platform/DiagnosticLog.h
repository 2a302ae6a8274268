// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The diagnostic log: one line per event. By default a line goes to standard error and to
// syslog; a sink replaces both (tests capture lines, front ends may redirect them).
class DiagnosticLog {
  public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // Replaces every "%@" of the format, in order, with the next argument.
    static void writeFormat(std::string_view format, std::initializer_list<std::string_view> args);
    // Installs a sink and returns the one it replaces; an empty sink restores the default.
    static Sink setSink(Sink sink);
};

// The syslog priority of a line: the levelled lines of the machine-facts library ("[ERROR] ...",
// "[WARN] ...", "[INFO] ...") keep their level; every other line is a notice.
int syslogPriority(std::string_view line);

std::string formatObjects(std::string_view format, std::initializer_list<std::string_view> args);

// Captures every log line written while it lives (any thread), then restores the previous sink.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    DiagnosticLog::Sink previous_;
};

}  // namespace Platform
