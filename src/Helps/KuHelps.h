// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Helps/KuAuthorization.h"

// Administrator rights of this process.
class KuHelps {
  public:
    // True when the effective or the real user id is root's.
    static bool checkRunWithRoot();
    // Relaunches the program with rights and the argument "-root", then ends this process with
    // status 0, also when the rights were refused.
    [[noreturn]] static void runWithRoot(const KuAuthorizationSettings& settings = {});
};
