// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// The user's desktop: their web browser and their file manager. Both operations answer whether
// the request was handed on; when it was not, the caller shows the address or path instead.
class KuDesktop {
  public:
    virtual ~KuDesktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the file selected in a file-manager window, or at least opens its folder.
    virtual bool revealFile(const QString& path) = 0;
};
