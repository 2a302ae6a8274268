// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EventLoop.h"

#include "FeedBack/KuWebService/KuDispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace EventLoop {

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(std::chrono::milliseconds(2));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

void settle() {
    KuDispatch::waitForGlobalQueue();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool isMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace EventLoop
