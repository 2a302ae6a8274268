// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Worker/WorkerEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace Worker::WorkerEnvironment {
namespace {

// A user id as pkexec writes it: decimal digits only, small enough for uid_t.
std::optional<std::string> requestingUid() {
    const char* value = std::getenv("PKEXEC_UID");
    if (!value) return std::nullopt;
    const std::string_view text(value);
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    if (std::stoull(std::string(text)) >= UINT_MAX) return std::nullopt;
    return std::string(text);
}

}  // namespace

bool argumentsAccepted(int argc, char** argv) {
    return argc == 2 && std::string_view(argv[1]) == "-root";
}

void restrictThisProcess() {
    const std::optional<std::string> uid = requestingUid();
    ::clearenv();
    ::setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
    if (uid) ::setenv("PKEXEC_UID", uid->c_str(), 1);
    ::umask(022);
    ::close_range(3, ~0U, 0);
}

}  // namespace Worker::WorkerEnvironment
