// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Level names, indexed by the log level: 0 error, 1 warning, 2 information.
extern const char* const g_logLevelName[3];

// One argument of a log message, kept with its kind so each printf conversion gets a value of
// the type it expects, whatever integer width the caller passed.
using KuLogArgument =
    std::variant<long long, unsigned long long, double, std::string_view, const void*>;

template <typename T>
KuLogArgument toKuLogArgument(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string_view(value);
    } else if constexpr (std::same_as<T, bool> || std::signed_integral<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::unsigned_integral<T>) {
        return static_cast<unsigned long long>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::floating_point<T>) {
        return static_cast<double>(value);
    } else {
        static_assert(std::is_pointer_v<T>, "KuLog takes texts, numbers and pointers");
        return static_cast<const void*>(value);
    }
}

// Formats by printf's rules plus "%@" for a text; a conversion left without an argument is
// written as it stands.
std::string KuFormatLogMessage(std::string_view format, std::span<const KuLogArgument> arguments);

// Writes "<level name> <message>" as one line of the diagnostic log; levels above 2 write nothing.
void KuLogMessage(uint32_t level, std::string_view message);

template <typename... Args>
void KuLog(uint32_t level, std::string_view format, const Args&... args) {
    if (level > 2) return;  // checked first so an unwanted line costs no formatting
    const std::array<KuLogArgument, sizeof...(Args)> arguments{toKuLogArgument(args)...};
    KuLogMessage(level, KuFormatLogMessage(format, arguments));
}
