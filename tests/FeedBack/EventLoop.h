// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

// The test's main thread runs the Qt event loop, which is the web client's main queue.
namespace EventLoop {

// Runs the event loop until `done` holds; false when it does not within a generous bound.
bool runUntil(const std::function<bool()>& done,
              std::chrono::milliseconds patience = std::chrono::seconds(30));

// Lets every queued task of the global pool finish and delivers what they queued for the main
// thread, so that nothing more can be reported afterwards.
void settle();

bool isMainThread();

}  // namespace EventLoop
