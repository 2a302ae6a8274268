// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace Helps {

// When a process started, in clock ticks since boot (field 22 of /proc/PID/stat). Together with
// the process id it names one process for good: a reused id comes with another start time.
std::optional<unsigned long long> processStartTime(pid_t pid);

// The short command name of a process (the comm field of /proc/PID/stat); none once it is gone.
std::optional<std::string> processCommandName(pid_t pid);

// How polkit names this process as the subject of an authorization: "pid,start-time,uid".
std::optional<std::string> polkitSubjectOfThisProcess();

}  // namespace Helps
