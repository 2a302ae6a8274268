// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuInstanceGuard.h"

#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kReopen[] = "reopen\n";
constexpr int kPatienceMs = 1000;
}  // namespace

KuInstanceGuard::KuInstanceGuard(QString name) : name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &KuInstanceGuard::acceptReopen);
}

QString KuInstanceGuard::nameForThisUser() {
    // The user's private runtime folder when there is one, so nobody else can take the name;
    // otherwise a name of our user id in the shared folder for sockets.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &folder) == 0 &&
        S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() && (folder.st_mode & 077) == 0) {
        return QString::fromLocal8Bit(runtime) + "/dezizavure.socket";
    }
    return QStringLiteral("dezizavure-%1").arg(::geteuid());
}

bool KuInstanceGuard::handOverToRunningInstance() {
    QLocalSocket running;
    running.connectToServer(name_);
    if (running.waitForConnected(kPatienceMs)) {
        running.write(kReopen);
        running.waitForBytesWritten(kPatienceMs);
        running.disconnectFromServer();
        return true;
    }
    // Nobody answers: a socket left by an instance that crashed is in the way, so it goes.
    QLocalServer::removeServer(name_);
    server_.listen(name_);
    return false;
}

void KuInstanceGuard::acceptReopen() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith("reopen")) emit reopenRequested();
        });
    }
}
