// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LaunchctlRecorder.h"

#include <filesystem>

namespace TestSupport {

LaunchctlRecorder::LaunchctlRecorder(const TempTree& tree)
    : program_(tree / "tools/launchctl"), record_(tree / "tools/launchctl.calls") {
    std::filesystem::create_directories(tree / "tools");
    std::filesystem::copy_file(DEZI_TEST_PEERS_DIR "/launchctl-recorder.sh", program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
}

std::vector<std::vector<std::string>> LaunchctlRecorder::calls() const {
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> current;
    std::string argument;
    for (char c : readFile(record_)) {
        if (c == '\0') {
            current.push_back(std::move(argument));
            argument.clear();
        } else if (c == '\036') {
            calls.push_back(std::move(current));
            current.clear();
        } else {
            argument.push_back(c);
        }
    }
    return calls;
}

}  // namespace TestSupport
