// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace CliTest {

// Everything a change could touch below a folder, in a canonical order: each entry's path, type,
// mode, owner, size, modification time, and the bytes of files and link targets. Two equal
// fingerprints mean no byte, name or attribute changed.
std::string treeFingerprint(const std::string& folder);

}  // namespace CliTest
