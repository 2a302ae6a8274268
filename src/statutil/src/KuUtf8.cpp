// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuUtf8.h"

#include "Platform/Utf8.h"

std::optional<std::string> utf8TextUpToZero(std::string_view bytes) {
    std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (!Platform::isValidUtf8(text)) return std::nullopt;
    return std::string(text);
}
