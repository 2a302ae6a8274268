// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/InstalledFiles.h"

#include <unistd.h>

#include <array>
#include <filesystem>

namespace CommandLine {
namespace {

// The running executable's own path, links resolved; empty where /proc is not mounted.
std::string runningExecutable() {
    std::array<char, 4096> buffer{};
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) == buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The file `name` of the tool's own folder below `fromBindir` (share, libexec) of a tool whose
// executable is `executable`, e.g. bin/../share/dezizavure/name; below `configured` when the
// executable is not known. The web program lies in libexec/dezizavure, and finds the same
// folders from there.
std::string installedFile(const char* fromBindir, const char* fromWebProgram,
                          const char* configured, const std::string& name) {
    std::string executable = runningExecutable();
    if (executable.empty()) return std::string(configured) + "/dezizavure/" + name;
    const std::filesystem::path path(executable);
    const bool webProgram = path.filename() == DEZI_WEB_PROGRAM_NAME;
    return (path.parent_path() / (webProgram ? fromWebProgram : fromBindir) / "dezizavure" / name)
        .lexically_normal()
        .string();
}

}  // namespace

std::string InstalledFiles::reportSchema() {
    return installedFile(DEZI_DATADIR_FROM_BINDIR, DEZI_DATADIR_FROM_WEB_PROGRAM,
                         DEZI_CONFIGURED_DATADIR, DEZI_SCHEMA_NAME);
}

std::string InstalledFiles::webProgram() {
    return installedFile(DEZI_LIBEXECDIR_FROM_BINDIR, "..", DEZI_CONFIGURED_LIBEXECDIR,
                         DEZI_WEB_PROGRAM_NAME);
}

}  // namespace CommandLine
