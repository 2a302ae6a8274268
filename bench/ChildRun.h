// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// One run of another program, timed from its start to its end as its parent sees it.
struct ChildRun {
    double seconds = 0;
    long peakKilobytes = 0;  // the child's peak resident memory
    int status = -1;         // as wait gives it; -1 when it could not be started
};

// Runs arguments[0] (a path) with the rest as its arguments and waits for it; standard output and
// error go to /dev/null when silenceOutput is set.
ChildRun runChild(const std::vector<std::string>& arguments, bool silenceOutput);
