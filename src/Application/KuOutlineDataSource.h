// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QVariant>

class QTreeView;
class KuTableColumn;

// What a row's cell shows besides its value, set by the display hook before it is drawn.
struct KuCellAppearance {
    bool isOffsetX = false;
    QIcon image;
};

// Answers an outline view's questions about its rows. The view that asks comes first, so one
// source can feed several views; items are opaque values the source hands out itself.
class KuOutlineDataSource {
  public:
    virtual ~KuOutlineDataSource() = default;

    virtual int numberOfChildrenOfItem(const QTreeView* view, const QVariant& item) const = 0;
    virtual QVariant child(const QTreeView* view, int index, const QVariant& item) const = 0;
    virtual bool isItemExpandable(const QTreeView* view, const QVariant& item) const = 0;
    virtual QVariant objectValueForTableColumn(const QTreeView* view, const KuTableColumn* column,
                                               const QVariant& item) const = 0;
    // The display hook. `drawsWithImageTextCell` tells whether the column's cells are image-and-
    // text cells; the hook leaves every other kind of cell as it is.
    virtual void willDisplayCell(const QTreeView* view, bool drawsWithImageTextCell,
                                 KuCellAppearance& cell, const KuTableColumn* column,
                                 const QVariant& item) const = 0;
};
