// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 at a free port, standing in for the vendor's warranty-check
// service. It answers every request with one body, or hangs up without a reply, and records each
// request line it was sent.
class LocalHttpServer {
  public:
    enum class Mode { Reply, HangUp };

    explicit LocalHttpServer(std::string body, Mode mode = Mode::Reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "127.0.0.1:<port>", to be used as the warranty host.
    std::string host() const;
    std::vector<std::string> requestLines() const;

  private:
    void serve();
    void answer(int connection);

    std::string body_;
    Mode mode_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

// A 127.0.0.1 address on which nothing listens, so a connection is refused.
std::string refusingHost();
