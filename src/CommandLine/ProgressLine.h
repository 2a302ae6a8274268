// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "CommandLine/Console.h"
#include "Session/RunControl.h"

namespace CommandLine {

// How a long scan is getting on, on one line of the error stream redrawn in place. Only a person
// at a terminal sees it: never in a quiet or JSON run, and nothing when the stream is piped, as
// Unix tools do.
class ProgressLine {
  public:
    explicit ProgressLine(const Console& console);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the session reports to; nothing when no line is shown.
    Session::RunControl* control() { return control_ ? &*control_ : nullptr; }
    // Wipes the line, so that what follows starts on a clean one.
    void clear();

  private:
    void show(std::uint64_t placesExamined, const std::string& place);

    const Console& console_;
    std::optional<Session::RunControl> control_;
    std::chrono::steady_clock::time_point lastShown_;
    bool drawn_ = false;
};

}  // namespace CommandLine
