// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuOutlineModel.h"

#include <QTreeView>

KuOutlineModel::KuOutlineModel(QTreeView* view, const KuOutlineDataSource& source, QObject* parent)
    : QAbstractItemModel(parent), view_(view), source_(source) {}

KuTableColumn* KuOutlineModel::addColumn(const QString& title, bool drawsWithImageTextCell) {
    beginInsertColumns({}, static_cast<int>(columns_.size()), static_cast<int>(columns_.size()));
    columns_.push_back({std::make_unique<KuTableColumn>(title), drawsWithImageTextCell});
    endInsertColumns();
    return columns_.back().column.get();
}

const KuTableColumn* KuOutlineModel::column(int index) const {
    if (index < 0 || index >= static_cast<int>(columns_.size())) return nullptr;
    return columns_[static_cast<size_t>(index)].column.get();
}

void KuOutlineModel::reloadData() {
    beginResetModel();
    endResetModel();
}

QModelIndex KuOutlineModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || !hasIndex(row, column, parent)) return {};
    return createIndex(row, column);
}

QModelIndex KuOutlineModel::parent(const QModelIndex&) const { return {}; }

int KuOutlineModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return source_.numberOfChildrenOfItem(view_, QVariant());
}

int KuOutlineModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(columns_.size());
}

bool KuOutlineModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return rowCount() > 0;
    return source_.isItemExpandable(view_, itemAtRow(parent.row()));
}

QVariant KuOutlineModel::itemAtRow(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return source_.child(view_, row, QVariant());
}

KuCellAppearance KuOutlineModel::appearanceOf(const QModelIndex& index) const {
    KuCellAppearance cell;
    const Column& column = columns_[static_cast<size_t>(index.column())];
    source_.willDisplayCell(view_, column.drawsWithImageTextCell, cell, column.column.get(),
                            itemAtRow(index.row()));
    return cell;
}

QVariant KuOutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        // A cell too narrow for its text shows it elided; the tooltip has all of it.
        case Qt::ToolTipRole:
            return source_.objectValueForTableColumn(view_, column(index.column()),
                                                     itemAtRow(index.row()));
        case Qt::DecorationRole: {
            QIcon image = appearanceOf(index).image;
            return image.isNull() ? QVariant() : QVariant(image);
        }
        case kIsOffsetXRole:
            return appearanceOf(index).isOffsetX;
        default:
            return {};
    }
}

QVariant KuOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const KuTableColumn* header = column(section);
    return header ? QVariant(header->title()) : QVariant();
}
