// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "Platform/Problem.h"

namespace Platform {

// Error codes of file operations, kept in the platform's numbering so callers can keep its rules
// ("nothing there" counts as success when deleting).
enum FileErrorCode : int {
    kFileNoSuchFile = 4,
    kFileWriteUnknown = 512,
    kFileWriteNoPermission = 513,
};

struct FileError {
    int code = kFileWriteUnknown;
    int posixError = 0;
    // Set when the engine refused on its own account rather than the system failing.
    std::optional<Problem> refusal;

    // Why it failed: the refusal, else the system's errno.
    Problem problem() const;

    static FileError fromErrno(int error);
    static FileError refused(Problem why);
    static FileError refused(Problem::Kind why) { return refused(Problem::of(why)); }
};

}  // namespace Platform
