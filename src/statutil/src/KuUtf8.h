// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text before the first zero byte (all of it when there is none), or none when that part is
// not valid UTF-8. This is how a C buffer or a reply with a zero byte appended is read as text.
std::optional<std::string> utf8TextUpToZero(std::string_view bytes);
