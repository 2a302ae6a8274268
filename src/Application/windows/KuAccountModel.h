// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "Application/windows/KuAccountRow.h"

// The account of a removal or a restore as a table: the threat, the file, what became of it and
// why. Every cell's whole text is its tooltip, so nothing a narrow column cuts is lost.
class KuAccountModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kThreat, kFile, kOutcome, kWhy, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<KuAccountRow> rows);
    // Whether any row says why: a table where nothing stayed needs no such column.
    bool saysWhy() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const QString& textAt(const QModelIndex& index) const;

    std::vector<KuAccountRow> rows_;
};
