// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuTrojanItem.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

#include <sys/stat.h>

namespace {

// The size of the entry itself: a link counts as a link, never as what it points to.
std::uint64_t sizeOfEntry(const std::string& path) {
    struct stat attributes {};
    if (::lstat(path.c_str(), &attributes) != 0) return 0;
    return static_cast<std::uint64_t>(attributes.st_size);
}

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

KuTrojanItem::KuTrojanItem(std::string path) : filePath_(std::move(path)) {
    QFileInfo file(displayPath());
    fileName_ = file.fileName();
    fileIcon_ = listIconFor(file);
    fileSize_ = sizeOfEntry(filePath_);
}

QString KuTrojanItem::displayPath() const {
    return QFile::decodeName(QByteArray::fromStdString(filePath_));
}
