// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuWorkerSession.h"

#include "Platform/Overloaded.h"

#include <variant>

namespace {

// How long closing the window waits for the worker to end once its input closed; a removal runs
// to its end, so this is a bound, not the usual wait.
constexpr int kEndPatienceMs = 30000;

}  // namespace

KuWorkerSession::KuWorkerSession(QStringList command, QProcessEnvironment environment,
                                 QObject* parent)
    : KuSessionService(parent), command_(std::move(command)) {
    process_.setProcessEnvironment(environment);
    // The worker's log lines are the app's.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &KuWorkerSession::readEvents);
    connect(&process_, &QProcess::finished, this, &KuWorkerSession::ended);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && !greeted_) emit startFailed(-1);
    });
}

KuWorkerSession::~KuWorkerSession() {
    disconnect(&process_, nullptr, this, nullptr);
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    process_.waitForFinished(kEndPatienceMs);
}

QProcessEnvironment KuWorkerSession::environmentWithoutPkexec() {
    QProcessEnvironment environment;
    const QString asked = qEnvironmentVariable("SUDO_UID");
    bool isNumber = false;
    asked.toUInt(&isNumber);
    if (isNumber) environment.insert(QStringLiteral("PKEXEC_UID"), asked);
    return environment;
}

void KuWorkerSession::start() {
    if (command_.isEmpty()) {
        emit startFailed(-1);
        return;
    }
    process_.start(command_.first(), command_.mid(1), QIODevice::ReadWrite);
}

void KuWorkerSession::send(const Worker::Request& request) {
    if (lost_) return;
    const std::string line = Worker::requestLine(request) + "\n";
    process_.write(line.data(), static_cast<qint64>(line.size()));
}

void KuWorkerSession::chooseTarget(const std::optional<std::string>& folder) {
    send(Worker::UseTarget{folder});
}

void KuWorkerSession::scan() { send(Worker::Scan{}); }

void KuWorkerSession::clean() { send(Worker::Clean{}); }

void KuWorkerSession::findLatestKeptRemoval() { send(Worker::ListQuarantine{}); }

void KuWorkerSession::restore(const std::string& entry) { send(Worker::RestoreEntry{entry}); }

void KuWorkerSession::stop() { send(Worker::Stop{}); }

void KuWorkerSession::readEvents() {
    pending_ += process_.readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0 && !lost_; end = pending_.indexOf('\n')) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        auto parsed = Worker::parseEvent(std::string_view(line.constData(), line.size()));
        if (auto* error = std::get_if<Worker::ProtocolError>(&parsed)) {
            loseWorker(QString::fromStdString("protocol: " + error->code));
            return;
        }
        handle(std::get<Worker::Event>(parsed));
    }
    if (static_cast<std::size_t>(pending_.size()) > Worker::kMaxEventBytes) {
        loseWorker(QStringLiteral("protocol: line-too-long"));
    }
}

void KuWorkerSession::handle(const Worker::Event& event) {
    std::visit(
        Platform::Overloaded{
            [this](const Worker::Hello& hello) {
                if (greeted_ || hello.protocol != Worker::kProtocolVersion) {
                    loseWorker(QStringLiteral("protocol: version"));
                    return;
                }
                greeted_ = true;
                emit ready();
            },
            [this](const Worker::TargetChosen& chosen) {
                emit targetChosen(chosen.target, chosen.warnings);
            },
            [this](const Worker::Progress& progress) {
                emit this->progress(progress.examined, progress.place);
            },
            [this](const Worker::Scanned& scanned) { emit this->scanned(scanned.outcome); },
            [this](const Worker::Cleaned& cleaned) { emit this->cleaned(cleaned.outcome); },
            [this](const Worker::QuarantineEntries& kept) {
                // Newest first: the first that was never put back is the one to offer.
                for (const auto& entry : kept.entries) {
                    if (entry.restored) continue;
                    emit latestKeptRemoval(KuKeptRemoval{entry.id, entry.created, entry.items});
                    return;
                }
                emit latestKeptRemoval(std::nullopt);
            },
            [this](const Worker::Restored& restored) { emit this->restored(restored.outcome); },
            [this](const Worker::Failed& failed) {
                if (failed.error.code == "target-refused") {
                    emit targetRefused(QString::fromStdString(failed.error.detail));
                    return;
                }
                // A store that cannot be read holds nothing to offer; the session goes on.
                if (failed.error.code == "quarantine-unavailable") {
                    emit latestKeptRemoval(std::nullopt);
                    return;
                }
                loseWorker(QString::fromStdString("worker: " + failed.error.code));
            },
        },
        event);
}

void KuWorkerSession::ended() {
    if (!greeted_) {
        emit startFailed(process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1);
        return;
    }
    loseWorker(QStringLiteral("ended"));
}

void KuWorkerSession::loseWorker(const QString& reason) {
    if (lost_) return;
    lost_ = true;
    process_.closeWriteChannel();
    emit lost(reason);
}
