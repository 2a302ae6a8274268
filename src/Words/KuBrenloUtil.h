// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Powers of 1024 in single precision, the units of the size texts.
inline constexpr float oneKB = 1024.0f;
inline constexpr float oneMB = oneKB * 1024.0f;
inline constexpr float oneGB = oneMB * 1024.0f;
inline constexpr float oneTB = oneGB * 1024.0f;
inline constexpr float onePB = oneTB * 1024.0f;
inline constexpr float oneEB = onePB * 1024.0f;
inline constexpr float oneZB = oneEB * 1024.0f;
inline constexpr float oneYB = oneZB * 1024.0f;

// A byte count as a short display text: "5.0 B", "1.5 KB", "117 MB". The unit changes only when
// the amount is strictly greater than the next power of 1024, so "1024 KB" can appear. The
// digits never depend on the process's C locale; a window passes its language's decimal
// separator ("1,5 KB"), the command line and the logs keep the point.
std::string convertSizeByB(uint64_t size, std::string_view decimalSeparator = ".");

// The same for an amount of kilobytes, one unit higher throughout ("1.5 MB", "2.0 ZB").
std::string convertSizeByKB(float size, std::string_view decimalSeparator = ".");
