// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

#include "Application/KuOutlineDataSource.h"
#include "Application/KuTableColumn.h"

class QTreeView;

// Feeds a QTreeView from a data source, asking it afresh on every query, as an outline view
// asks its data source. Rows have no children: only the root does.
class KuOutlineModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    // The role under which the display hook's inset flag reaches the cell delegate.
    static constexpr int kIsOffsetXRole = Qt::UserRole + 1;

    KuOutlineModel(QTreeView* view, const KuOutlineDataSource& source, QObject* parent = nullptr);

    // Appends a column; the model owns it. Image-and-text columns get the display hook's image.
    KuTableColumn* addColumn(const QString& title, bool drawsWithImageTextCell = false);
    const KuTableColumn* column(int index) const;

    // Asks the data source everything again (the outline view's reloadData).
    void reloadData();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The item at a row of the root, or nothing outside the rows (the view's itemAtRow).
    QVariant itemAtRow(int row) const;

  private:
    struct Column {
        std::unique_ptr<KuTableColumn> column;
        bool drawsWithImageTextCell;
    };

    KuCellAppearance appearanceOf(const QModelIndex& index) const;

    QTreeView* view_;
    const KuOutlineDataSource& source_;
    std::vector<Column> columns_;
};
