// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/windows/KuAccountModel.h"

#include <algorithm>

void KuAccountModel::setRows(std::vector<KuAccountRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

bool KuAccountModel::saysWhy() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const KuAccountRow& row) { return !row.why.isEmpty(); });
}

int KuAccountModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int KuAccountModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

const QString& KuAccountModel::textAt(const QModelIndex& index) const {
    const KuAccountRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case kThreat:
            return row.threat;
        case kFile:
            return row.path;
        case kOutcome:
            return row.outcome;
        default:
            return row.why;
    }
}

QVariant KuAccountModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return textAt(index);
        default:
            return {};
    }
}

QVariant KuAccountModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kThreat:
            return tr("Threat");
        case kFile:
            return tr("File");
        case kOutcome:
            return tr("What became of it");
        case kWhy:
            return tr("Why");
        default:
            return {};
    }
}
