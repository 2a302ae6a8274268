// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// One row of the account of a removal or a restore, as the window's table shows it.
struct KuAccountRow {
    QString threat;
    // The whole path; empty for an account of no path (an entry that could not be read).
    QString path;
    QString outcome;
    QString why;
};
