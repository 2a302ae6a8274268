// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "TempTree.h"

namespace TestSupport {

// Puts the recording launchctl stand-in into a fixture folder and reads back its calls.
class LaunchctlRecorder {
  public:
    explicit LaunchctlRecorder(const TempTree& tree);

    const std::string& program() const { return program_; }
    // One argument vector per call, in call order.
    std::vector<std::vector<std::string>> calls() const;

  private:
    std::string program_;
    std::string record_;
};

}  // namespace TestSupport
