// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The texts that enter and leave the XML documents of the web service.
namespace KuXmlText {

// The text as XML 1.0 character data can carry it: control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, are left out (no character reference can
// stand for them), and each malformed UTF-8 sequence becomes U+FFFD.
std::string characterData(std::string_view text);

}  // namespace KuXmlText
