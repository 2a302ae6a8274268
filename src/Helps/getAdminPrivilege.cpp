// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Helps/getAdminPrivilege.h"

#include <string>

#include "Helps/KuHelps.h"
#include "Platform/DiagnosticLog.h"

bool getAdminPrivilege(const char* argument, const KuAuthorizationSettings& settings) {
    auto failure = relaunchWithAdminPrivilege(argument, settings);
    // A launch that pkexec gave up on was still attempted.
    return !failure || failure->stage == KuElevationFailure::Stage::LaunchFailed;
}

std::optional<KuElevationFailure> askForAdminPrivilege(const KuAuthorizationSettings& settings) {
    using Stage = KuElevationFailure::Stage;
    if (KuHelps::checkRunWithRoot()) return std::nullopt;

    KuAuthorization authorization(settings);
    if (int status = authorization.create(); status != 0) {
        Platform::DiagnosticLog::write("Error Creating Initial Authorization: " +
                                       std::to_string(status));
        return KuElevationFailure{Stage::ToolsUnusable, status};
    }
    if (int status = authorization.copyRights(); status != 0) {
        Platform::DiagnosticLog::write("Copy Rights Unsuccessful: " + std::to_string(status));
        return KuElevationFailure{Stage::RightsNotGranted, status};
    }
    return std::nullopt;
}

std::optional<KuElevationFailure> relaunchWithAdminPrivilege(
    const char* argument, const KuAuthorizationSettings& settings) {
    using Stage = KuElevationFailure::Stage;
    if (KuHelps::checkRunWithRoot()) return std::nullopt;
    if (auto failure = askForAdminPrivilege(settings)) return failure;
    KuAuthorization authorization(settings);
    if (int status = authorization.executeWithPrivileges({argument}); status != 0) {
        Platform::DiagnosticLog::write("Privileged launch unsuccessful: " + std::to_string(status));
        return KuElevationFailure{Stage::LaunchFailed, status};
    }
    return std::nullopt;
}
