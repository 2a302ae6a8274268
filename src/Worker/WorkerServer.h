// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Quarantine/Store.h"
#include "Session/RunControl.h"
#include "Session/Target.h"
#include "Worker/Protocol.h"

namespace Worker {

// What the worker works with. The program's own main gives the production values; nothing the
// window sends can change them.
struct WorkerSettings {
    // "This computer": the running system, with the home of the user who asked.
    Session::Target thisComputer;
    // The one store the worker keeps originals in.
    std::string quarantineFolder = Quarantine::Store::kDefaultFolder;
};

// Serves the session's use cases to the window over a pair of descriptors: reads requests, runs
// one job at a time on a thread of its own (so a stop is heard while it runs), and writes events.
// It checks every target itself and ends when its input closes.
class WorkerServer {
  public:
    WorkerServer(WorkerSettings settings, int input, int output);
    ~WorkerServer();
    WorkerServer(const WorkerServer&) = delete;
    WorkerServer& operator=(const WorkerServer&) = delete;

    // Serves until the input closes or a quit request; the exit status of the worker.
    int run();

  private:
    void handle(const Request& request);
    void useTarget(const UseTarget& request);
    void listQuarantine();
    // Starts job on the job thread, unless one is running; the event it returns is sent once the
    // worker is free for the next request.
    template <class Job>
    void startJob(Job job);
    void stopJob();
    void send(const Event& event);
    void sendError(std::string code, std::string detail = {});
    bool busy() const { return running_; }

    WorkerSettings settings_;
    int output_;
    int input_;
    std::mutex outputLock_;
    bool outputBroken_ = false;

    std::optional<Session::Target> target_;
    // A scan of the target ended, so its findings may be cleaned.
    std::atomic<bool> scanned_ = false;
    std::atomic<bool> running_ = false;
    std::shared_ptr<Session::RunControl> control_;
    std::thread job_;
    std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace Worker
