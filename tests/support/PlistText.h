// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace TestSupport {

// A property list in XML form inside <plist><dict>…</dict></plist>.
std::string xmlPlist(const std::string& dictionaryBody);
// The same content in Apple's binary form.
std::string binaryPlistFromXml(const std::string& xml);

}  // namespace TestSupport
