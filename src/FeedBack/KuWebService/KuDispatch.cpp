#include "KuDispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <mutex>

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

TaskQueue& globalQueue() {
    static TaskQueue queue;
    return queue;
}

TaskQueue& mainQueue() {
    static TaskQueue queue;
    return queue;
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
    globalQueue().push(std::move(task));
    QThreadPool::globalInstance()->start([] { globalQueue().runOldest(); });
}

void toMainQueue(std::function<void()> task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    MainQueueWaker* waker = mainQueueWaker(application);
    mainQueue().push(std::move(task));
    QCoreApplication::postEvent(waker, new QEvent(QEvent::User));
}

}  // namespace KuDispatch
