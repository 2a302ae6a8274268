// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace CommandLine {

// Exit statuses in the manner of virus scanners, so fleet scripts can branch on them. 126 and 127
// are never used: they belong to the privileged launcher.
enum ExitStatus : int {
    kExitClean = 0,  // scan: nothing found; clean: nothing remains
    kExitFound = 1,  // scan: threats found; clean: something remains or a removal failed
    kExitError = 2,  // usage or runtime error, or a scan that could not look everywhere
};

}  // namespace CommandLine
