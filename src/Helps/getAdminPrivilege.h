// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "Helps/KuAuthorization.h"

// Why a privileged relaunch did not happen.
struct KuElevationFailure {
    enum class Stage {
        ToolsUnusable,     // pkcheck or pkexec cannot be run; `code` is the errno value
        RightsNotGranted,  // pkcheck's exit status (1 refused, 2 no agent, 3 dismissed), or -1
                           // when this process could not be named to polkit
        LaunchFailed,      // pkexec ended without starting the program; its exit status
    };
    Stage stage;
    int code;
};

// Asks polkit whether this process may start the privileged worker, letting the desktop show its
// password dialog: nothing when granted or privileged already, else why not. Logs "Error Creating
// Initial Authorization: N" or "Copy Rights Unsuccessful: N".
std::optional<KuElevationFailure> askForAdminPrivilege(
    const KuAuthorizationSettings& settings = {});

// Starts the privileged program (the worker by default) and the one argument given. True when the
// process is privileged already or the privileged launch was attempted; false when
// authorization failed (logged, nothing shown). Blocks while the password dialog is open.
bool getAdminPrivilege(const char* argument, const KuAuthorizationSettings& settings = {});

// The same launch, saying why it did not happen: nothing when the process is privileged already
// or the privileged program was started. Logs as getAdminPrivilege does.
std::optional<KuElevationFailure> relaunchWithAdminPrivilege(
    const char* argument, const KuAuthorizationSettings& settings = {});
