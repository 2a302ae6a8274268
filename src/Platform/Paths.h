// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace Platform::Paths {

// The part after the last "/", a trailing "/" being ignored.
std::string lastPathComponent(std::string_view path);

// The folder part: everything before the last component ("/" for an entry of the root folder,
// "" for a bare name).
std::string stringByDeletingLastPathComponent(std::string_view path);

// Joins a folder path and an entry name with a single "/".
std::string appendingPathComponent(std::string_view folder, std::string_view name);

// Whether `path` is `prefix` itself or lies below it, comparing whole components.
bool isPathAtOrBelow(std::string_view path, std::string_view prefix);

// The file `fromProgramFolder` (relative to the folder of the running program, links resolved)
// when a regular file lies there, else `configured`: an install below another prefix than the
// configured one, or a build tree laid out as the install, finds its own files.
std::string installedBesideThisProgram(std::string_view fromProgramFolder,
                                       std::string_view configured);

}  // namespace Platform::Paths
