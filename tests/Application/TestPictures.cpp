// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestPictures.h"

#include <QColor>
#include <QDir>

#include <gtest/gtest.h>

QString saveTestPicture(const QImage& picture, const QString& name) {
    const QDir folder(QStringLiteral(DEZI_TEST_PICTURES_DIR));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    return path;
}

QImage transparentCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage solidPicture(int width, int height, const QColor& color) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}
