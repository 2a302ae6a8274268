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

// The data file `name` of a tool whose executable is `executable`: bin/../share/dezizavure/name.
std::string dataFile(const std::string& executable, const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(executable).parent_path();
    return (folder / DEZI_DATADIR_FROM_BINDIR / "dezizavure" / name).lexically_normal().string();
}

}  // namespace

std::string InstalledFiles::reportSchema() {
    std::string executable = runningExecutable();
    if (executable.empty()) {
        return std::string(DEZI_CONFIGURED_DATADIR) + "/dezizavure/" + DEZI_SCHEMA_NAME;
    }
    return dataFile(executable, DEZI_SCHEMA_NAME);
}

}  // namespace CommandLine
