#include "FeedBack/KuWebService/KuDispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

// How many global-queue tasks are still running, so that someone can wait for them all.
class RunningCount {
  public:
    void enter() {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    void leave() {
        std::lock_guard lock(mutex_);
        if (--running_ == 0) idle_.notify_all();
    }
    void waitForNone() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable idle_;
    long running_ = 0;
};

RunningCount& globalTasks() {
    static RunningCount* const count = new RunningCount();
    return *count;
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
    // pool capped at the number of cores one slow exchange would hold up every later one. The
    // thread owns the task and ends with it.
    globalTasks().enter();
    std::thread([task = std::move(task)]() mutable {
        try {
            task();
        } catch (...) {
            // A task reports its failures as values; anything thrown past that is dropped here
            // rather than ending the process from a thread nobody joins.
        }
        task = nullptr;  // what it captured goes before anyone is told it is over
        globalTasks().leave();
    }).detach();
}

void waitForGlobalQueue() { globalTasks().waitForNone(); }

void toMainQueue(std::function<void()> task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    MainQueueWaker* waker = mainQueueWaker(application);
    mainQueue().push(std::move(task));
    QCoreApplication::postEvent(waker, new QEvent(QEvent::User));
}

}  // namespace KuDispatch
