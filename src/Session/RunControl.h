// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "KuEngineTypes.h"

namespace Session {

// How far a running scan or clean has got, and the way to stop it. The run updates it on its own
// thread; a window reads it from another, or a callback hears of each place as it is reached.
//
// A stop takes effect before the next file is read. Once a removal has begun it is no longer
// stopped: a removal half done would leave a program on disk with nothing pointing at it.
class RunControl : public KuScanWatch {
  public:
    // Called on the running thread with the count so far and the place about to be read.
    using Listener = std::function<void(std::uint64_t placesExamined, const std::string& place)>;

    RunControl() = default;
    explicit RunControl(Listener listener) : listener_(std::move(listener)) {}

    // Asks the run to stop at the next file; safe from any thread.
    void cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

    std::uint64_t placesExamined() const { return placesExamined_; }
    // The folder of the place read last.
    std::string currentFolder() const;

    // For the session: a removal has begun, and nothing may stop it any more.
    void removalStarted() { stoppable_ = false; }

    bool examining(const std::string& place) override;

  private:
    Listener listener_;
    std::atomic<bool> cancelRequested_ = false;
    std::atomic<bool> stoppable_ = true;
    std::atomic<std::uint64_t> placesExamined_ = 0;
    mutable std::mutex folderLock_;
    std::string currentFolder_;
};

}  // namespace Session
