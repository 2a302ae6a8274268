// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What one bounded read of a small system file gave.
struct KuFactFile {
    std::string bytes;    // at most the bytes asked for
    bool longer = false;  // the file holds more than bytes
    int error = 0;        // errno of a failed open or read; 0 when the read worked

    bool ok() const { return error == 0; }

    // Reads up to maxBytes of the file. Files under /proc and /sys report no size, so the read
    // goes on until end of file or one byte past the bound, which tells "longer" apart.
    // Only a regular file is read: a named pipe or a device in its place would block or never
    // end, so it fails with EINVAL and a log line that names it.
    static KuFactFile read(const std::filesystem::path& path, std::size_t maxBytes);
};
