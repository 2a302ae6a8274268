// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

// Saves a picture a test drew as <build>/tests/Application/pictures/<name>.png, so a reviewer can
// look at it; returns the path written.
QString saveTestPicture(const QImage& picture, const QString& name);

// A transparent ARGB canvas of the given size in points, at one device pixel per point.
QImage transparentCanvas(int width, int height);

// A picture of one colour, for icons and backgrounds whose pixels a test reads back.
QImage solidPicture(int width, int height, const QColor& color);
