// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/widgets/KuPathCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

QString KuPathCellDelegate::shownText(const QString& path, const QFontMetrics& metrics, int width) {
    const auto slash = path.lastIndexOf(u'/');
    if (slash < 0 || slash == path.size() - 1) return path;
    const QString name = path.mid(slash + 1);
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString separator = QStringLiteral(" \u2014 ");
    const int room = width - metrics.horizontalAdvance(name + separator);
    // Too narrow for a folder's name or so: the name alone, which the view elides at its end.
    if (room < 8 * metrics.averageCharWidth()) return name;
    return name + separator + metrics.elidedText(folder, Qt::ElideLeft, room);
}

void KuPathCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    // The room the style leaves for the text: the cell less the text margins it keeps on either
    // side, twice over (the item's and the text layout's), so the style never elides it again.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    cell.text = shownText(cell.text, cell.fontMetrics, std::max(0, cell.rect.width() - 4 * margin));
    cell.textElideMode = Qt::ElideRight;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}
