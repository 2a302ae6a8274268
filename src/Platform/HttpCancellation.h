// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <mutex>

namespace Platform {

// Lets any thread end an exchange that runs on another one. The exchange sleeps in the socket
// wait and is woken at once, so a cancelled exchange closes its connection immediately rather
// than at its next progress tick.
class HttpCancellation {
  public:
    // Idempotent; also ends an exchange that starts listening later.
    void cancel();
    bool isCancelled() const;

    // For the exchange: `wake` is called by cancel() while listening. Returns false when the
    // cancellation has already happened.
    bool listen(std::function<void()> wake);
    void stopListening();

  private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> wake_;
};

}  // namespace Platform
