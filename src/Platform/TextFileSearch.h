// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "Platform/Problem.h"

namespace Platform {

// Looks for a text in a UTF-8 file of any size, reading it in chunks so memory stays bounded.
struct TextSearch {
    enum class Status { kFound, kNotFound, kNotUtf8, kAbsent, kUnreadable };
    Status status = Status::kAbsent;
    Problem reason = {};  // for kUnreadable
};

class TextFileSearch {
  public:
    // kNotUtf8 as soon as the file is seen not to be valid UTF-8 throughout (a reader that takes
    // the file as UTF-8 text would get nothing), else whether needle occurs anywhere. A missing
    // file or a folder is absent; a named pipe, a device, a link that root did not make or a read
    // error is unreadable. The file is reached from confineTo (see FileManager::openForScan).
    static TextSearch search(const std::string& path, std::string_view needle,
                             const std::string& confineTo = "/");
};

}  // namespace Platform
