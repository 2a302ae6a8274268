// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocalServer>
#include <QObject>

// One running instance per user: a second start hands a "reopen" to the running one and ends.
class KuInstanceGuard : public QObject {
    Q_OBJECT
  public:
    // The name the instances of this user meet at.
    explicit KuInstanceGuard(QString name);
    static QString nameForThisUser();

    // True when another instance runs and took the reopen request; false when this one is the
    // first (from then on it listens for later starts).
    bool handOverToRunningInstance();

  signals:
    void reopenRequested();

  private:
    void acceptReopen();

    QString name_;
    QLocalServer server_;
};
