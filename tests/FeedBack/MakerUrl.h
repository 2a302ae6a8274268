// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <string>

// The web client takes addresses as QUrl; the stand-in service hands them out as text.
inline QUrl qurl(const std::string& address) { return QUrl(QString::fromStdString(address)); }
