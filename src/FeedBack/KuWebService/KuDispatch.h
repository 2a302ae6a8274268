// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// The two queues of the web client: the global queue for blocking work, which never makes a task
// wait for another, and the main thread, whose queue is the application's event loop.
//
// A task and everything it captured cross threads through a queue of our own under our own
// lock; Qt only carries a wake-up that holds nothing. So the hand-over is explicit in code that
// ThreadSanitizer sees, even though Qt itself is not built with it.
namespace KuDispatch {

// Runs the task at once on a thread of its own, however many other tasks are still blocked.
void toGlobalQueue(std::function<void()> task);

// Blocks until every task handed to the global queue has ended and its thread is gone. A program
// calls it before it ends, so no exchange is cut off while it still tidies up.
void waitForGlobalQueue();

// Runs the task on the main thread from its event loop, after the tasks queued before it.
// Without an application object there is no main queue and the task is dropped.
void toMainQueue(std::function<void()> task);

}  // namespace KuDispatch
