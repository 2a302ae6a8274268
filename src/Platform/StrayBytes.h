// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// File names are bytes, JSON strings are Unicode. A byte outside well-formed UTF-8 travels in
// disguise as NUL and its two lower-case hex digits (a path never holds a NUL), so every byte of a
// path crosses a JSON document and comes back exactly.
namespace Platform::StrayBytes {

// Each byte outside a well-formed UTF-8 sequence becomes NUL followed by its two hex digits;
// everything else is kept. The result is valid UTF-8.
std::string disguise(std::string_view bytes);

// The bytes again; nothing when a NUL is not followed by two lower-case hex digits, which no
// disguise writes.
std::optional<std::string> reveal(std::string_view disguised);

}  // namespace Platform::StrayBytes
