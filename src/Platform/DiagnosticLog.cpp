// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/DiagnosticLog.h"

#include <syslog.h>

#include <cstdio>

namespace Platform {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DiagnosticLog::Sink& currentSink() {
    static DiagnosticLog::Sink sink;
    return sink;
}

void writeToSystem(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::string copy(line);
    syslog(LOG_USER | syslogPriority(line), "%s", copy.c_str());
}

}  // namespace

void DiagnosticLog::write(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        writeToSystem(line);
    }
}

void DiagnosticLog::writeFormat(std::string_view format,
                                std::initializer_list<std::string_view> args) {
    write(formatObjects(format, args));
}

DiagnosticLog::Sink DiagnosticLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

int syslogPriority(std::string_view line) {
    if (line.starts_with("[ERROR] ")) return LOG_ERR;
    if (line.starts_with("[WARN] ")) return LOG_WARNING;
    if (line.starts_with("[INFO] ")) return LOG_INFO;
    return LOG_NOTICE;
}

std::string formatObjects(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@' &&
            next != args.end()) {
            out.append(*next++);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

LogCapture::LogCapture() {
    previous_ = DiagnosticLog::setSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() { DiagnosticLog::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace Platform
