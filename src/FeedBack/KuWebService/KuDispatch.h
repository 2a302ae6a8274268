#pragma once

#include <functional>

// The two queues of the web client: the global pool for blocking work and the main thread,
// whose queue is the application's event loop.
//
// A task and everything it captured cross threads through a queue of our own under our own
// lock; Qt only carries a wake-up that holds nothing. So the hand-over is explicit in code that
// ThreadSanitizer sees, even though Qt itself is not built with it.
namespace KuDispatch {

// Runs the task on a thread of QThreadPool::globalInstance().
void toGlobalQueue(std::function<void()> task);

// Runs the task on the main thread from its event loop, after the tasks queued before it.
// Without an application object there is no main queue and the task is dropped.
void toMainQueue(std::function<void()> task);

}  // namespace KuDispatch
