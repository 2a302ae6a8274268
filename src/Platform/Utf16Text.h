// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Text written as UTF-16 with a byte-order mark, as some editors save property lists.
namespace Utf16Text {

// Starts with FF FE (little-endian) or FE FF (big-endian).
bool hasByteOrderMark(std::string_view bytes);

// The text after the mark as UTF-8, or nothing when the byte count is odd or a surrogate is
// unpaired. The XML declaration's encoding attribute is left as it is: readers of the result take
// it as UTF-8 by its bytes.
std::optional<std::string> toUtf8(std::string_view bytes);

}  // namespace Utf16Text
}  // namespace Platform
