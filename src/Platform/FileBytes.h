// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Writes all of bytes to fd, going on after an interrupted or short write; false on an error
// (errno says which).
bool writeAll(int fd, std::string_view bytes);

// The target of the link name in the open folder (an empty name: the link fd itself, opened with
// O_PATH | O_NOFOLLOW); nothing when it is no link, cannot be read or is too long (errno says).
std::optional<std::string> readLinkAt(int folder, const std::string& name);

}  // namespace Platform
