// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/HttpCancellation.h"

#include <utility>

namespace Platform {

void HttpCancellation::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (wake_) wake_();
}

bool HttpCancellation::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool HttpCancellation::listen(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    wake_ = std::move(wake);
    return true;
}

void HttpCancellation::stopListening() {
    std::lock_guard lock(mutex_);
    wake_ = nullptr;
}

}  // namespace Platform
