// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>

// A widget of a test form that writes its name into a shared list each time it is awoken, so a
// test sees who was awoken, how often and in which order.
class AwakeRecorder : public QWidget {
    Q_OBJECT

  public:
    explicit AwakeRecorder(QWidget* parent = nullptr) : QWidget(parent) {}

    static QStringList& awoken() {
        static QStringList names;
        return names;
    }

    Q_INVOKABLE void awakeFromNib() { awoken().append(objectName()); }
};
