// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Helps/KuAuthorization.h"

// Relaunches this program with administrator rights and the one argument given. True when the
// process is privileged already or the privileged launch was attempted; false when
// authorization failed (logged, nothing shown). Blocks while the password dialog is open.
bool getAdminPrivilege(const char* argument, const KuAuthorizationSettings& settings = {});
