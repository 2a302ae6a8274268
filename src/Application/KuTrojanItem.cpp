// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuTrojanItem.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

namespace {

// The file's icon made once at list size, so drawing a row never scales it again.
QIcon listIconFor(const QFileInfo& file) {
    static const QFileIconProvider provider;
    QIcon icon = provider.icon(file);
    // A file that is gone still gets the generic document icon.
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QIcon small;
    for (qreal ratio : {1.0, 2.0}) {
        int side = static_cast<int>(KuTrojanItem::kIconSize * ratio);
        QPixmap pixmap = icon.pixmap(QSize(side, side));
        pixmap.setDevicePixelRatio(ratio);
        small.addPixmap(pixmap);
    }
    return small;
}

}  // namespace

KuTrojanItem::KuTrojanItem(std::string path, std::uint64_t size)
    : filePath_(std::move(path)), fileSize_(size) {
    QFileInfo file(displayPath());
    fileName_ = file.fileName();
    fileIcon_ = listIconFor(file);
}

KuTrojanItem::KuTrojanItem(std::string path, QString outcome) : KuTrojanItem(std::move(path), 0) {
    outcome_ = std::move(outcome);
}

QString KuTrojanItem::displayPath() const {
    return QFile::decodeName(QByteArray::fromStdString(filePath_));
}
