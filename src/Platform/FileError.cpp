// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/FileError.h"

#include <cerrno>
#include <cstring>

namespace Platform {

std::string FileError::reason() const {
    if (!refusal.empty()) return refusal;
    if (posixError == 0) return "unknown error";
    return std::strerror(posixError);
}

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

FileError FileError::refused(std::string why) {
    return {kFileWriteNoPermission, EPERM, std::move(why)};
}

}  // namespace Platform
