// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Session/RunControl.h"

namespace Session {

std::string RunControl::currentFolder() const {
    std::lock_guard lock(folderLock_);
    return currentFolder_;
}

bool RunControl::examining(const std::string& place) {
    if (cancelRequested_ && stoppable_) return false;
    const std::uint64_t count = ++placesExamined_;
    {
        std::lock_guard lock(folderLock_);
        const std::size_t slash = place.rfind('/');
        currentFolder_.assign(place, 0, slash == 0 ? 1 : slash);
    }
    if (listener_) listener_(count, place);
    return true;
}

}  // namespace Session
