// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// One column of an outline view. The controller tells columns apart by identity (the object),
// never by title or position.
class KuTableColumn {
  public:
    explicit KuTableColumn(QString title) : title_(std::move(title)) {}
    KuTableColumn(const KuTableColumn&) = delete;
    KuTableColumn& operator=(const KuTableColumn&) = delete;

    const QString& title() const { return title_; }

  private:
    QString title_;
};
