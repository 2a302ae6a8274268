// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/FileError.h"

#include <cerrno>

namespace Platform {

Problem FileError::problem() const { return refusal ? *refusal : Problem::fromErrno(posixError); }

FileError FileError::fromErrno(int error) {
    switch (error) {
        case ENOENT:
            return {kFileNoSuchFile, error, {}};
        case EACCES:
        case EPERM:
        case EROFS:
            return {kFileWriteNoPermission, error, {}};
        default:
            return {kFileWriteUnknown, error, {}};
    }
}

FileError FileError::refused(Problem why) {
    return {kFileWriteNoPermission, EPERM, std::move(why)};
}

}  // namespace Platform
