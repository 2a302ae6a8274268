// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuInstanceGuard.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/DiagnosticLog.h"

namespace {

constexpr char kReopen[] = "reopen\n";
constexpr int kPatienceMs = 1000;

// A real folder (not a link) of `uid` into which nobody else may write.
bool isOwnFolder(const std::string& path, uid_t uid, mode_t forbidden) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
           (info.st_mode & forbidden) == 0;
}

// Whether the other end of a connected local socket is a process of our own user.
bool peerIsOurs(qintptr socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (socket < 0 ||
        ::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return false;
    }
    return peer.uid == ::geteuid();
}

}  // namespace

KuInstanceGuard::KuInstanceGuard(QString socket) : name_(std::move(socket)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &KuInstanceGuard::acceptReopen);
}

std::optional<std::string> KuInstanceGuard::privateFolder(const Settings& settings, uid_t uid) {
    const std::string runtime = settings.runtimeBase + "/" + std::to_string(uid);
    if (isOwnFolder(runtime, uid, S_IWGRP | S_IWOTH)) return runtime;
    const std::string own = settings.fallbackBase + "/dezizavure-" + std::to_string(uid);
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // Whatever the mkdir did, only what is there now counts: a folder someone else made (or a
    // link they left) in a shared folder is never ours.
    if (isOwnFolder(own, uid, S_IRWXG | S_IRWXO)) return own;
    return std::nullopt;
}

QString KuInstanceGuard::socketForThisUser() { return socketForThisUser(Settings{}); }

QString KuInstanceGuard::socketForThisUser(const Settings& settings) {
    if (auto folder = privateFolder(settings, ::geteuid())) {
        return QString::fromStdString(*folder + "/dezizavure.socket");
    }
    Platform::DiagnosticLog::write(
        "No private folder to meet other instances in; this instance runs on its own");
    return {};
}

bool KuInstanceGuard::handOverToRunningInstance() {
    if (name_.isEmpty()) return false;
    QLocalSocket running;
    running.connectToServer(name_);
    if (running.waitForConnected(kPatienceMs) && peerIsOurs(running.socketDescriptor())) {
        running.write(kReopen);
        running.waitForBytesWritten(kPatienceMs);
        running.disconnectFromServer();
        return true;
    }
    running.abort();
    // Nobody of ours answers: a socket left by an instance that crashed, or one of another user,
    // is in the way, so it goes.
    QLocalServer::removeServer(name_);
    server_.listen(name_);
    return false;
}

void KuInstanceGuard::acceptReopen() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!peerIsOurs(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith("reopen")) emit reopenRequested();
        });
    }
}
