// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Session {

// The size of what a path names, without following links: a file's own size, a folder's the sum
// of everything below it. Nothing when nothing is there.
std::optional<std::uint64_t> sizeOfPath(const std::string& path);

}  // namespace Session
