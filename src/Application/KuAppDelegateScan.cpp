// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The scan and clean flow of the main window.
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <variant>

#include "Application/KuAppDelegate.h"
#include "Application/KuEngineReport.h"
#include "Application/KuOutlineModel.h"
#include "Application/KuProblemWords.h"
#include "Platform/DiagnosticLog.h"
#include "Session/Obstacle.h"

void KuAppDelegate::openSession(std::unique_ptr<KuSessionService> service) {
    service_ = std::move(service);
    connectWork();
    askedTargets_.clear();
    askTarget(std::nullopt);
}

void KuAppDelegate::dropSession() {
    if (!service_) return;
    // Called from the session's own signals: it goes once they have returned.
    disconnect(service_.get(), nullptr, this, nullptr);
    service_.release()->deleteLater();
}

void KuAppDelegate::connectWork() {
    KuSessionService* service = service_.get();
    connect(service, &KuSessionService::targetChosen, this, &KuAppDelegate::targetChosen);
    connect(service, &KuSessionService::targetRefused, this, &KuAppDelegate::targetRefused);
    connect(service, &KuSessionService::progress, this, &KuAppDelegate::showProgress);
    connect(service, &KuSessionService::scanned, this, [this](const Session::ScanOutcome& outcome) {
        endWork();
        // A scan stopped half way found nothing that means anything.
        if (outcome.cancelled) {
            showScanStopped();
        } else {
            showScanOutcome(outcome);
        }
        service_->findLatestKeptRemoval();
    });
    connect(service, &KuSessionService::cleaned, this,
            [this](const Session::CleanOutcome& outcome) {
                endWork();
                if (!outcome.cancelled) showCleanOutcome(outcome);
                service_->findLatestKeptRemoval();
            });
    connect(service, &KuSessionService::restored, this,
            [this](const Quarantine::RestoreOutcome& outcome) {
                endWork();
                showRestoreOutcome(outcome);
                service_->findLatestKeptRemoval();
            });
    connect(service, &KuSessionService::latestKeptRemoval, this, &KuAppDelegate::showKeptRemoval);
    connect(service, &KuSessionService::lost, this, &KuAppDelegate::showWorkerLost);
}

void KuAppDelegate::beginWork() {
    working_ = true;
    mainWindow_->setTargetChoiceEnabled(false);
    showProgress(0);
}

void KuAppDelegate::endWork() {
    working_ = false;
    restoring_ = false;
    scanning_ = false;
    mainWindow_->hideProgress();
    mainWindow_->setTargetChoiceEnabled(true);
}

void KuAppDelegate::startScan() {
    setScanStates();
    if (!scanDelay_) {
        scanDelay_ = new QTimer(this);
        scanDelay_->setSingleShot(true);
        connect(scanDelay_, &QTimer::timeout, this, &KuAppDelegate::delayScan);
    }
    scanDelay_->start(1000);
}

void KuAppDelegate::setScanStates() { mainWindow_->showScanning(); }

void KuAppDelegate::fillTrojanItems(const Session::ThreatListing& found) {
    int total = 0;
    for (const auto& [name, paths] : found.threats) {
        auto items = std::make_shared<std::vector<KuTrojanItem>>();
        items->reserve(paths.size());
        for (const auto& path : paths) items->emplace_back(path, found.sizeOf(path).value_or(0));
        trojanItemDict_.insert(QString::fromStdString(name), items);
        total += static_cast<int>(items->size());
    }
    mainWindow_->showCountMessage(localized("Found %d files were infected", total), total);
}

void KuAppDelegate::showProgress(std::uint64_t placesExamined) {
    if (!working_) return;
    const auto examined = static_cast<int>(placesExamined);
    mainWindow_->showProgress(
        restoring_ ? localized("Restoring\u2026")
                   : QCoreApplication::translate(
                         "KuAppDelegate", "Scanning\u2026 %n places examined", nullptr, examined));
}

void KuAppDelegate::stopWork() {
    if (!working_) return;
    if (service_) service_->stop();
    // The window is going: what the stopped run still says is of no use to anyone.
    endWork();
}

void KuAppDelegate::showWorkerLost(const QString& reason) {
    Platform::DiagnosticLog::write("Worker lost: " + reason.toStdString());
    const bool wasWorking = working_;
    endWork();
    dropSession();
    // Whatever ran has no known end: never a verdict, and no button that needs the worker.
    // A short headline, then what it means and what to do, each where it has room to be read.
    mainWindow_->showWorkerLost(localized("The administrator part of DeziZavure ended"));
    mainWindow_->showProblems(
        wasWorking ? localized("It ended before the work was done: what it changed is unknown.")
                   : localized("Nothing can be scanned or removed until DeziZavure is started "
                               "again."),
        {}, localized("Next: start DeziZavure again and press Scan."));
}

void KuAppDelegate::delayScan() {
    trojanItemDict_.clear();
    trojanItemArray = nullptr;
    detailWindow_->setWindowTitle(QCoreApplication::translate("KuDetailWindow", "Infected files"));
    showSuspects({});
    removable_ = false;
    if (!service_) return;
    beginWork();
    scanning_ = true;
    service_->scan();
}

void KuAppDelegate::stopScan() {
    if (scanDelay_ && scanDelay_->isActive()) {
        // Stopped before it began: nothing was asked of the session.
        scanDelay_->stop();
        showScanStopped();
        return;
    }
    if (!scanning_ || !service_) return;
    service_->stop();
    mainWindow_->showProgress(localized("Stopping the scan\u2026"));
}

void KuAppDelegate::showScanStopped() {
    mainWindow_->setTargetChoiceEnabled(true);
    mainWindow_->showResultPanel();
    mainWindow_->showResult("scanStart.png",
                            localized("The scan was stopped: nothing was changed"));
    mainWindow_->showScanEnded(/*withDetails=*/false);
}

std::vector<KuProblemPlace> KuAppDelegate::suspectPlaces(
    const std::vector<SuspectList>& suspects) const {
    std::vector<KuProblemPlace> places;
    for (const auto& suspect : suspects) {
        const QString path = QString::fromStdString(suspect.path);
        if (suspect.kind == SuspectList::Kind::kSystemLibraries) {
            places.push_back(
                {path, localized("Injects %1, files of the operating system only, as a "
                                 "developer's Guard Malloc does. Left in place.")
                           .arg(QString::fromStdString(suspect.libraries.value_or("")))});
            continue;
        }
        QStringList threats;
        for (const auto& threat : suspect.threats) threats << QString::fromStdString(threat);
        const QString why =
            suspect.program
                ? localized(
                      "Starts %1, a program no description of %2 names. Left in place: "
                      "it may be a new form of the trojan or a program of your own.")
                      .arg(QString::fromStdString(*suspect.program), threats.join(", "))
                : localized("Named like a list of %1, but starts no program. Left in place.")
                      .arg(threats.join(", "));
        places.push_back({path, why});
    }
    return places;
}

void KuAppDelegate::showSuspects(const std::vector<SuspectList>& suspects) {
    mainWindow_->showSuspects(
        QCoreApplication::translate("KuAppDelegate",
                                    "%n lists look like a trojan's and are left in place", nullptr,
                                    static_cast<int>(suspects.size())),
        suspectPlaces(suspects),
        localized("Next: if you did not set these up yourself, look at what they start and "
                  "remove them by hand."));
}

void KuAppDelegate::showScanOutcome(const Session::ScanOutcome& outcome) {
    lastScan_ = outcome;
    showSuspects(outcome.suspects);
    auto unexamined = KuEngineReport::problemPlaces(outcome.unexamined);

    if (!outcome.found.isEmpty()) {
        mainWindow_->showThreatsFound();
        existAnti_ = true;
        removable_ = true;
        scanResultDictionary_ = outcome.found.threats;
        fillTrojanItems(outcome.found);
        trojanModel_->reloadData();
    } else {
        mainWindow_->showResultPanel();
        if (unexamined.empty()) {
            mainWindow_->showResult("scanSafe.png", localized("No torjan"));
            // Nothing was found: there are no files to list.
            mainWindow_->showScanEnded(/*withDetails=*/false);
            return;
        }
        // A scan that could not look everywhere is never reported as clean.
        mainWindow_->showResult("scanUnSafe.png", localized("Scan incomplete"));
        mainWindow_->showProblems(
            localized("%d places could not be examined", static_cast<int>(unexamined.size())),
            unexamined);
        mainWindow_->showScanEnded(/*withDetails=*/false);
        return;
    }
    mainWindow_->showScanEnded();
}

void KuAppDelegate::removeFiles() {
    // Only the findings of the latest scan, once: a removal is never started twice.
    if (isWorking() || !service_ || !removable_) return;
    removable_ = false;
    mainWindow_->showRemoving();
    beginWork();
    service_->clean();
}

void KuAppDelegate::showCleanOutcome(const Session::CleanOutcome& outcome) {
    lastClean_ = outcome;
    showSuspects(outcome.suspects);
    lastRestore_.reset();
    auto failures = KuEngineReport::whatStayed(outcome);
    auto unexamined = KuEngineReport::problemPlaces(outcome.unexamined);
    mainWindow_->showCleanEnded();

    if (outcome.refused()) {
        // Nothing was changed: say why, and what is still there.
        mainWindow_->showResult("scanUnSafe.png", localized("Nothing was removed"));
        const QStringList next = KuEngineReport::nextSteps(outcome);
        mainWindow_->showProblems(
            Session::rightsAreMissing(outcome)
                ? localized("Administrator rights are needed for these places:")
                : localized("Why nothing was removed:"),
            {{kuProblemText(outcome.refusal), {}}},
            next.isEmpty() ? QString() : localized("Next: %1.").arg(next.join("; ")));
        return;
    }
    // The account: what went and what stayed, each path with its outcome, and the next step.
    const auto accounts = KuEngineReport::whatWasDone(outcome);
    setDetailItems(localized("What was done"), accounts);
    // The places the scans missed follow in the same table, with no threat and why.
    auto places = KuEngineReport::asRows(accounts);
    for (auto& row : KuEngineReport::asRows(KuEngineReport::notExamined(outcome.unexamined))) {
        places.push_back(std::move(row));
    }
    const QString summary = cleanSummary(KuEngineReport::counts(outcome));
    showQuarantine(outcome);
    if (!failures.empty()) {
        // Never "clean End" after files stayed behind: say how many, and list them with why.
        mainWindow_->showResult("scanUnSafe.png", localized("%d files could not be removed",
                                                            static_cast<int>(failures.size())));
        // What stayed leads the list.
        const QStringList next = KuEngineReport::nextSteps(outcome);
        mainWindow_->showAccount(
            summary + "\n" + localized("These files are still there:"), places,
            next.isEmpty() ? localized("Next: restart the Mac, then press Scan again.")
                           : localized("Next: %1; then press Scan again.").arg(next.join("; ")),
            KuMainWindow::Tone::Warning);
        return;
    }
    mainWindow_->showResult("scanSafe.png", localized("clean End"));
    if (accounts.empty() && unexamined.empty()) return;
    mainWindow_->showAccount(
        summary, places, accounts.empty() ? QString() : nextStepAfterRemoval(),
        unexamined.empty() ? KuMainWindow::Tone::Account : KuMainWindow::Tone::Warning);
}

QString KuAppDelegate::nextStepAfterRemoval() const {
    // Only a running Mac has memory the trojans' jobs could still be in.
    if (target().launchctl) {
        return localized(
            "Next: restart the Mac, so that nothing the trojans started stays in memory.");
    }
    return localized("Next: press Scan again to see that nothing came back.");
}

QString KuAppDelegate::cleanSummary(const KuCleanCounts& counts) const {
    // Only what happened: a removal that repaired no list does not say "repaired 0 lists".
    if (counts.removedFiles == 0 && counts.repairedLists == 0) {
        return localized("Nothing was removed");
    }
    if (counts.repairedLists == 0) return localized("Removed %n files", counts.removedFiles);
    if (counts.removedFiles == 0) return localized("Repaired %n lists", counts.repairedLists);
    return localized("Removed %n files", counts.removedFiles) + ", " +
           localized("repaired %n lists", counts.repairedLists);
}

void KuAppDelegate::showQuarantine(const Session::CleanOutcome& outcome) {
    // Only a removal that kept originals can be undone; the store says when it ran.
    if (!outcome.quarantineEntry) {
        showKeptRemoval(std::nullopt);
        return;
    }
    showKeptRemoval(KuKeptRemoval{*outcome.quarantineEntry, {}, 0});
}

void KuAppDelegate::showKeptRemoval(const std::optional<KuKeptRemoval>& removal) {
    keptRemoval_ = removal;
    if (!removal) {
        mainWindow_->showQuarantine(QString(), false);
        return;
    }
    const QDateTime when =
        QDateTime::fromString(QString::fromStdString(removal->created), Qt::ISODate);
    // Said whenever it can still be undone: after a new scan, and after the app started again.
    mainWindow_->showQuarantine(
        when.isValid()
            ? localized("The removal of %1 can be undone: its files are kept in quarantine.")
                  .arg(QLocale().toString(when.toLocalTime(), QLocale::ShortFormat))
            : localized("Moved to quarantine: this removal can be undone."),
        true);
}

void KuAppDelegate::restoreFiles() {
    if (isWorking() || !service_ || !keptRemoval_) return;
    mainWindow_->showRestoring();
    // The latest removal of this target, from the session's own store: nothing the user types.
    restoring_ = true;
    beginWork();
    service_->restore(keptRemoval_->id);
}

void KuAppDelegate::showRestoreOutcome(const Quarantine::RestoreOutcome& outcome) {
    lastRestore_ = outcome;
    mainWindow_->showRestoreEnded(localized("Restored from quarantine"));
    const auto accounts = KuEngineReport::whatWasRestored(outcome);
    setDetailItems(localized("What was restored"), accounts);
    QString result;
    if (outcome.error && outcome.restored.empty()) {
        result = localized("Nothing was restored");
    } else if (!outcome.refused.empty()) {
        result =
            localized("%d files could not be restored", static_cast<int>(outcome.refused.size()));
    } else {
        result = KuEngineReport::restoredSummary(outcome);
    }
    mainWindow_->showResult("scanUnSafe.png", result);
    mainWindow_->showAccount(
        localized("What was restored"), KuEngineReport::asRows(accounts),
        localized("Next: the restored files include the trojan's own. Press Scan to "
                  "find them again."),
        outcome.refused.empty() && !outcome.error ? KuMainWindow::Tone::Account
                                                  : KuMainWindow::Tone::Warning);
}

void KuAppDelegate::cleanEnd() {
    feedBackWindow_->setParent(window(), Qt::Sheet | Qt::Dialog);
    feedBackWindow_->setWindowModality(Qt::WindowModal);
    feedBackWindow_->show();
}
