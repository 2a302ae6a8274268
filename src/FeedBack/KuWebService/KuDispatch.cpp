// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuDispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace KuDispatch {
namespace {

// Tasks waiting for a thread; each wake-up runs the oldest one.
class TaskQueue {
  public:
    void push(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    void runOldest() {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// The threads of the global queue. Each task gets a thread of its own; a thread whose task has
// ended is joined at the next start or wait, so none outlives a wait for the queue, not even
// while it tidies up after its task (libraries free their per-thread state then).
class Workers {
  public:
    // Throws std::system_error when no thread can be made.
    void start(std::function<void()> task) {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([task = std::move(task), ended]() mutable {
            runToEnd(task);
            ended->store(true);
        });
        std::lock_guard lock(mutex_);
        joinEnded();
        workers_.push_back({std::move(thread), std::move(ended)});
    }

    void joinAll() {
        for (;;) {
            std::vector<Worker> running;
            {
                std::lock_guard lock(mutex_);
                running.swap(workers_);
            }
            if (running.empty()) return;
            for (Worker& worker : running) worker.thread.join();
        }
    }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    static void runToEnd(std::function<void()>& task) {
        try {
            task();
        } catch (...) {
            // A task reports its failures as values; anything thrown past that is dropped here
            // rather than ending the process.
        }
        task = nullptr;  // what it captured goes before its thread counts as ended
    }

    void joinEnded() {
        std::erase_if(workers_, [](Worker& worker) {
            if (!worker.ended->load()) return false;
            worker.thread.join();
            return true;
        });
    }

    std::mutex mutex_;
    std::vector<Worker> workers_;
};

Workers& globalWorkers() {
    // Never destroyed: its threads may still run while the process ends.
    static Workers* const workers = new Workers();
    return *workers;
}

TaskQueue& mainQueue() {
    // Never destroyed: a worker may still hand over its result while the process ends.
    static TaskQueue* const queue = new TaskQueue();
    return *queue;
}

// Lives in the main thread; each event posted to it runs one task of the main queue there. Only
// its own wake-ups are ever posted to it, so it never needs to read them.
class MainQueueWaker : public QObject {
  protected:
    void customEvent(QEvent*) override { mainQueue().runOldest(); }
};

MainQueueWaker* mainQueueWaker(QCoreApplication* application) {
    static MainQueueWaker* const waker = [application] {
        auto* made = new MainQueueWaker();
        made->moveToThread(application->thread());
        return made;
    }();
    return waker;
}

}  // namespace

void toGlobalQueue(std::function<void()> task) {
    // A thread of its own for every task: the tasks block for a whole network exchange, and in a
    // pool capped at the number of cores one slow exchange would hold up every later one.
    auto shared = std::make_shared<std::function<void()>>(std::move(task));
    try {
        globalWorkers().start([shared] { (*shared)(); });
    } catch (const std::system_error&) {
        // No thread to be had (the process is at its limit): run it here rather than lose it;
        // it still reports through the main queue, only later.
        try {
            (*shared)();
        } catch (...) {
        }
    }
}

void waitForGlobalQueue() { globalWorkers().joinAll(); }

void toMainQueue(std::function<void()> task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    MainQueueWaker* waker = mainQueueWaker(application);
    mainQueue().push(std::move(task));
    QCoreApplication::postEvent(waker, new QEvent(QEvent::User));
}

}  // namespace KuDispatch
