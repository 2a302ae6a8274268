// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Helps/getAdminPrivilege.h"

#include <string>

#include "Helps/KuHelps.h"
#include "Platform/DiagnosticLog.h"

bool getAdminPrivilege(const char* argument, const KuAuthorizationSettings& settings) {
    if (KuHelps::checkRunWithRoot()) return true;

    KuAuthorization authorization(settings);
    if (int status = authorization.create(); status != 0) {
        Platform::DiagnosticLog::write("Error Creating Initial Authorization: " +
                                       std::to_string(status));
        return false;
    }
    if (int status = authorization.copyRights(); status != 0) {
        Platform::DiagnosticLog::write("Copy Rights Unsuccessful: " + std::to_string(status));
        return false;
    }
    // The launch's own outcome is not examined: the caller ends either way.
    authorization.executeWithPrivileges({argument});
    return true;
}
