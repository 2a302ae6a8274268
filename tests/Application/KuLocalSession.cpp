// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuLocalSession.h"

#include <QtConcurrent/QtConcurrentRun>

#include <variant>

#include "Session/QuarantineCases.h"
#include "Session/TargetResolver.h"
#include "Session/TargetSession.h"
#include "Session/TargetWarnings.h"

KuLocalSession::KuLocalSession(Session::Target thisComputer, std::string quarantineFolder,
                               QObject* parent)
    : KuSessionService(parent),
      thisComputer_(std::move(thisComputer)),
      quarantineFolder_(std::move(quarantineFolder)) {
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, &KuLocalSession::reportProgress);
    connect(&scanWatcher_, &QFutureWatcherBase::finished, this, [this] {
        control_.reset();
        progressTimer_.stop();
        emit scanned(scanWatcher_.result());
    });
    connect(&cleanWatcher_, &QFutureWatcherBase::finished, this, [this] {
        control_.reset();
        progressTimer_.stop();
        emit cleaned(cleanWatcher_.result());
    });
    connect(&restoreWatcher_, &QFutureWatcherBase::finished, this, [this] {
        control_.reset();
        progressTimer_.stop();
        emit restored(restoreWatcher_.result());
    });
}

KuLocalSession::~KuLocalSession() {
    if (control_) control_->cancel();
    threads_.waitForDone();
}

void KuLocalSession::chooseTarget(const std::optional<std::string>& folder) {
    if (!folder) {
        target_ = thisComputer_;
        emit targetChosen(*target_, {});
        return;
    }
    auto resolved =
        Session::TargetResolver::resolve({.root = *folder, .home = std::nullopt, .allUsers = true});
    if (const auto* error = std::get_if<Session::TargetError>(&resolved)) {
        emit targetRefused(QString::fromStdString(error->message));
        return;
    }
    target_ = std::get<Session::Target>(std::move(resolved));
    emit targetChosen(*target_, Session::TargetWarnings::about(*target_));
}

template <class Outcome, class Work>
void KuLocalSession::run(QFutureWatcher<Outcome>& watcher, Work work) {
    control_ = std::make_shared<Session::RunControl>();
    // The job holds the control too: it outlives the run even if the window goes first.
    watcher.setFuture(QtConcurrent::run(
        &threads_, [work = std::move(work), control = control_] { return work(control.get()); }));
    reportProgress();
    progressTimer_.start();
}

void KuLocalSession::scan() {
    if (busy() || !target_) return;
    run(scanWatcher_, [session = Session::TargetSession(*target_)](Session::RunControl* control) {
        return session.scan(control);
    });
}

void KuLocalSession::clean() {
    if (busy() || !target_) return;
    const Session::TargetSession::CleanOptions options{.quarantineFolder = quarantineFolder_};
    run(cleanWatcher_,
        [session = Session::TargetSession(*target_), options](Session::RunControl* control) {
            return session.clean(options, control);
        });
}

void KuLocalSession::findLatestKeptRemoval() {
    std::optional<KuKeptRemoval> latest;
    if (target_ && !busy()) {
        // Newest first: the first that was never put back is the one to offer.
        for (const auto& entry :
             Session::QuarantineCases(quarantineFolder_, *target_).entries().entries) {
            if (entry.restored) continue;
            latest = KuKeptRemoval{entry.id, entry.created, entry.items.size()};
            break;
        }
    }
    emit latestKeptRemoval(latest);
}

void KuLocalSession::restore(const std::string& entry) {
    if (busy() || !target_) return;
    run(restoreWatcher_, [cases = Session::QuarantineCases(quarantineFolder_, *target_),
                          entry](Session::RunControl*) { return cases.restore(entry); });
}

void KuLocalSession::stop() {
    if (control_) control_->cancel();
}

void KuLocalSession::reportProgress() {
    if (control_) emit progress(control_->placesExamined(), control_->currentFolder());
}
