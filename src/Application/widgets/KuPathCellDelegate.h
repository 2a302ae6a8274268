// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

// Draws a path as its file's name first, then its folder, which gives way at its start when the
// cell is narrow: "startp — …Users/alice/Library". The name and the user's folder stay in sight;
// the whole path is the cell's tooltip and what a screen reader reads.
class KuPathCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text a cell of that width shows for the path.
    static QString shownText(const QString& path, const QFontMetrics& metrics, int width);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
