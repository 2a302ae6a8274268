// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Helps/KuHelps.h"

#include <unistd.h>

#include <cstdlib>

#include "Helps/getAdminPrivilege.h"

bool KuHelps::checkRunWithRoot() { return ::geteuid() == 0 || ::getuid() == 0; }

void KuHelps::runWithRoot(const KuAuthorizationSettings& settings) {
    getAdminPrivilege("-root", settings);
    std::exit(0);
}
