// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace CommandLine {

// Flushes and closes standard output at the end of a run. A report that did not reach its reader
// (a full disk, a closed pipe, /dev/full) is a failed run, as with any careful tool: the reason,
// or none when everything was written.
std::optional<std::string> closeStandardOutput();

}  // namespace CommandLine
