// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuScanFlow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <variant>

#include "Application/KuEngineReport.h"
#include "Application/KuProblemWords.h"
#include "Application/KuStringTable.h"
#include "Application/KuTargetChoice.h"
#include "Application/KuThreatTree.h"
#include "Application/windows/KuMainWindow.h"
#include "Session/Obstacle.h"

namespace {

bool isBelow(const std::string& place, const std::string& folder) {
    return place.size() > folder.size() && place.starts_with(folder) &&
           (folder.ends_with('/') || place[folder.size()] == '/');
}

}  // namespace

KuScanFlow::KuScanFlow(KuMainWindow& mainWindow, KuThreatTree& threats,
                       const KuTargetChoice& targets)
    : mainWindow_(mainWindow), threats_(threats), targets_(targets) {}

void KuScanFlow::useSession(KuSessionService* service) { service_ = service; }

void KuScanFlow::scanned(const Session::ScanOutcome& outcome) {
    endWork();
    // A scan stopped half way found nothing that means anything.
    if (outcome.cancelled) {
        showScanStopped();
    } else {
        showScanOutcome(outcome);
    }
    service_->findLatestKeptRemoval();
}

void KuScanFlow::cleaned(const Session::CleanOutcome& outcome) {
    endWork();
    if (!outcome.cancelled) showCleanOutcome(outcome);
    service_->findLatestKeptRemoval();
}

void KuScanFlow::restored(const Quarantine::RestoreOutcome& outcome) {
    endWork();
    showRestoreOutcome(outcome);
    service_->findLatestKeptRemoval();
}

void KuScanFlow::startWithTarget() {
    removable_ = false;
    threats_.clear();
    mainWindow_.showStart();
    // A removal of this target, in this run or an earlier one, can be undone from the start;
    // while a job runs the session answers nothing else, and the job's end asks again.
    showKeptRemoval(std::nullopt);
    if (service_ && !isWorking()) service_->findLatestKeptRemoval();
}

void KuScanFlow::beginWork() {
    working_ = true;
    homeInScan_ = 0;
    mainWindow_.setTargetChoiceEnabled(false);
    showProgress(0, {});
}

void KuScanFlow::endWork() {
    working_ = false;
    restoring_ = false;
    scanning_ = false;
    mainWindow_.hideProgress();
    mainWindow_.setTargetChoiceEnabled(true);
}

void KuScanFlow::startScan() {
    setScanStates();
    if (!scanDelay_) {
        scanDelay_ = new QTimer(this);
        scanDelay_->setSingleShot(true);
        connect(scanDelay_, &QTimer::timeout, this, &KuScanFlow::delayScan);
    }
    scanDelay_->start(1000);
}

void KuScanFlow::setScanStates() { mainWindow_.showScanning(); }

void KuScanFlow::showProgress(std::uint64_t placesExamined, const std::string& place) {
    if (!working_) return;
    if (restoring_) {
        mainWindow_.showProgress(tr("Restoring\u2026"));
        return;
    }
    const auto examined = static_cast<int>(placesExamined);
    const std::vector<std::string>& homes = targets_.target().homes;
    for (std::size_t home = 0; home < homes.size(); ++home) {
        if (isBelow(place, homes[home])) homeInScan_ = home;
    }
    // With several homes the total is theirs: the scan reads them one after the other.
    const QString howFar =
        homes.size() > 1 ? tr("Scanning home %1 of %2\u2026 %n places examined", nullptr, examined)
                               .arg(homeInScan_ + 1)
                               .arg(homes.size())
                         : tr("Scanning\u2026 %n places examined", nullptr, examined);
    mainWindow_.showProgress(howFar, QFile::decodeName(QByteArray::fromStdString(place)));
}

void KuScanFlow::stopWork() {
    if (!working_) return;
    if (service_) service_->stop();
    // The window is going: what the stopped run still says is of no use to anyone.
    endWork();
}

void KuScanFlow::sessionLost() {
    const bool wasWorking = working_;
    endWork();
    service_ = nullptr;
    // Whatever ran has no known end: never a verdict, and no button that needs the worker.
    // A short headline, then what it means and what to do, each where it has room to be read.
    mainWindow_.showWorkerLost(tr("The administrator part of DeziZavure ended"));
    mainWindow_.showProblems(
        wasWorking ? tr("It ended before the work was done: what it changed is unknown.")
                   : tr("Nothing can be scanned or removed until DeziZavure is started again."),
        {}, tr("Next: start DeziZavure again and press Scan."));
}

void KuScanFlow::delayScan() {
    threats_.clear();
    showSuspects({});
    removable_ = false;
    if (!service_) return;
    beginWork();
    scanning_ = true;
    service_->scan();
}

void KuScanFlow::stopScan() {
    if (scanDelay_ && scanDelay_->isActive()) {
        // Stopped before it began: nothing was asked of the session.
        scanDelay_->stop();
        showScanStopped();
        return;
    }
    if (!scanning_ || !service_) return;
    service_->stop();
    mainWindow_.showProgress(tr("Stopping the scan\u2026"));
}

void KuScanFlow::showScanStopped() {
    mainWindow_.setTargetChoiceEnabled(true);
    mainWindow_.showResultPanel();
    mainWindow_.showResult("scanStart.png", tr("The scan was stopped: nothing was changed"));
    mainWindow_.showScanEnded(/*withDetails=*/false);
}

std::vector<KuProblemPlace> KuScanFlow::suspectPlaces(
    const std::vector<SuspectList>& suspects) const {
    std::vector<KuProblemPlace> places;
    for (const auto& suspect : suspects) {
        const QString path = QString::fromStdString(suspect.path);
        if (suspect.kind == SuspectList::Kind::kSystemLibraries) {
            places.push_back(
                {path, tr("Injects %1, files of the operating system only, as a "
                          "developer's Guard Malloc does. Left in place.")
                           .arg(QString::fromStdString(suspect.libraries.value_or("")))});
            continue;
        }
        QStringList threats;
        for (const auto& threat : suspect.threats) threats << QString::fromStdString(threat);
        const QString why =
            suspect.program ? tr("Starts %1, a program no description of %2 names. Left in place: "
                                 "it may be a new form of the trojan or a program of your own.")
                                  .arg(QString::fromStdString(*suspect.program), threats.join(", "))
                            : tr("Named like a list of %1, but starts no program. Left in place.")
                                  .arg(threats.join(", "));
        places.push_back({path, why});
    }
    return places;
}

void KuScanFlow::showSuspects(const std::vector<SuspectList>& suspects) {
    mainWindow_.showSuspects(
        tr("%n lists look like a trojan's and are left in place", nullptr,
           static_cast<int>(suspects.size())),
        suspectPlaces(suspects),
        tr("Next: if you did not set these up yourself, look at what they start and "
           "remove them by hand."));
}

void KuScanFlow::showScanOutcome(const Session::ScanOutcome& outcome) {
    lastScan_ = outcome;
    showSuspects(outcome.suspects);
    auto unexamined = KuEngineReport::problemPlaces(outcome.unexamined);

    if (!outcome.found.isEmpty()) {
        mainWindow_.showThreatsFound();
        existAnti_ = true;
        removable_ = true;
        threats_.showThreats(outcome.found);
    } else {
        mainWindow_.showResultPanel();
        if (unexamined.empty()) {
            mainWindow_.showResult("scanSafe.png", stringTableText("No torjan"));
            // Nothing was found: there are no files to list.
            mainWindow_.showScanEnded(/*withDetails=*/false);
            return;
        }
        // A scan that could not look everywhere is never reported as clean.
        mainWindow_.showResult("scanUnSafe.png", stringTableText("Scan incomplete"));
        mainWindow_.showProblems(
            stringTableText("%d places could not be examined", static_cast<int>(unexamined.size())),
            unexamined);
        mainWindow_.showScanEnded(/*withDetails=*/false);
        return;
    }
    mainWindow_.showScanEnded();
}

void KuScanFlow::removeFiles() {
    // Only the findings of the latest scan, once: a removal is never started twice.
    if (isWorking() || !service_ || !removable_) return;
    removable_ = false;
    mainWindow_.showRemoving();
    beginWork();
    service_->clean();
}

void KuScanFlow::showCleanOutcome(const Session::CleanOutcome& outcome) {
    lastClean_ = outcome;
    showSuspects(outcome.suspects);
    lastRestore_.reset();
    auto failures = KuEngineReport::whatStayed(outcome);
    mainWindow_.showCleanEnded();

    if (outcome.refused()) {
        // Nothing was changed: say why, and what is still there.
        mainWindow_.showResult("scanUnSafe.png", tr("Nothing was removed"));
        const QStringList next = KuEngineReport::nextSteps(outcome);
        mainWindow_.showProblems(Session::rightsAreMissing(outcome)
                                     ? tr("Administrator rights are needed for these places:")
                                     : tr("Why nothing was removed:"),
                                 {{kuProblemText(outcome.refusal), {}}},
                                 next.isEmpty() ? QString() : tr("Next: %1.").arg(next.join("; ")));
        return;
    }
    // The account: what went and what stayed, each path with its outcome, and the next step.
    const auto accounts = KuEngineReport::whatWasDone(outcome);
    threats_.setDetailItems(tr("What was done"), accounts);
    // The places the scans missed follow in the same table, with no threat and why.
    auto places = KuEngineReport::asRows(accounts);
    for (auto& row : KuEngineReport::asRows(KuEngineReport::notExamined(outcome.unexamined))) {
        places.push_back(std::move(row));
    }
    const QString summary = cleanSummary(KuEngineReport::counts(outcome));
    showQuarantine(outcome);
    if (!failures.empty()) {
        // Never "clean End" after files stayed behind: say how many, and list them with why.
        mainWindow_.showResult(
            "scanUnSafe.png",
            stringTableText("%d files could not be removed", static_cast<int>(failures.size())));
        // What stayed leads the list.
        const QStringList next = KuEngineReport::nextSteps(outcome);
        mainWindow_.showAccount(
            summary + "\n" + stringTableText("These files are still there:"), places,
            next.isEmpty() ? nextStepAfterFailure()
                           : tr("Next: %1; then press Scan again.").arg(next.join("; ")),
            KuMainWindow::Tone::Warning);
        return;
    }
    mainWindow_.showResult("scanSafe.png", stringTableText("clean End"));
    if (accounts.empty() && outcome.unexamined.empty()) return;
    mainWindow_.showAccount(
        summary, places, accounts.empty() ? QString() : nextStepAfterRemoval(),
        outcome.unexamined.empty() ? KuMainWindow::Tone::Account : KuMainWindow::Tone::Warning);
}

QString KuScanFlow::nextStepAfterRemoval() const {
    // Only a running Mac has memory the trojans' jobs could still be in.
    if (targets_.target().launchctl) {
        return tr("Next: restart the Mac, so that nothing the trojans started stays in memory.");
    }
    return tr("Next: press Scan again to see that nothing came back.");
}

QString KuScanFlow::nextStepAfterFailure() const {
    // A restart frees what a running Mac holds open; a disk mounted here holds nothing open.
    if (targets_.target().launchctl) return tr("Next: restart the Mac, then press Scan again.");
    return tr("Next: press Scan again to see what is still there.");
}

QString KuScanFlow::cleanSummary(const KuCleanCounts& counts) const {
    // Only what happened: a removal that repaired no list does not say "repaired 0 lists".
    if (counts.removedFiles == 0 && counts.repairedLists == 0) {
        return tr("Nothing was removed");
    }
    if (counts.repairedLists == 0) return tr("Removed %n files", nullptr, counts.removedFiles);
    if (counts.removedFiles == 0) return tr("Repaired %n lists", nullptr, counts.repairedLists);
    return tr("Removed %n files", nullptr, counts.removedFiles) + ", " +
           tr("repaired %n lists", nullptr, counts.repairedLists);
}

void KuScanFlow::showQuarantine(const Session::CleanOutcome& outcome) {
    // Only a removal that kept originals can be undone; the store says when it ran.
    if (!outcome.quarantineEntry) {
        showKeptRemoval(std::nullopt);
        return;
    }
    showKeptRemoval(KuKeptRemoval{*outcome.quarantineEntry, {}, 0});
}

void KuScanFlow::showKeptRemoval(const std::optional<KuKeptRemoval>& removal) {
    keptRemoval_ = removal;
    if (!removal) {
        mainWindow_.showQuarantine(QString(), false);
        return;
    }
    const QDateTime when =
        QDateTime::fromString(QString::fromStdString(removal->created), Qt::ISODate);
    // Said whenever it can still be undone: after a new scan, and after the app started again.
    mainWindow_.showQuarantine(
        when.isValid() ? tr("The removal of %1 can be undone: its files are kept in quarantine.")
                             .arg(QLocale().toString(when.toLocalTime(), QLocale::ShortFormat))
                       : tr("Moved to quarantine: this removal can be undone."),
        true);
}

void KuScanFlow::restoreFiles() {
    if (isWorking() || !service_ || !keptRemoval_) return;
    mainWindow_.showRestoring();
    // The latest removal of this target, from the session's own store: nothing the user types.
    restoring_ = true;
    beginWork();
    service_->restore(keptRemoval_->id);
}

void KuScanFlow::showRestoreOutcome(const Quarantine::RestoreOutcome& outcome) {
    lastRestore_ = outcome;
    mainWindow_.showRestoreEnded(tr("Restored from quarantine"));
    const auto accounts = KuEngineReport::whatWasRestored(outcome);
    threats_.setDetailItems(tr("What was restored"), accounts);
    QString result;
    if (outcome.error && outcome.restored.empty()) {
        result = tr("Nothing was restored");
    } else if (!outcome.refused.empty()) {
        result =
            tr("%n files could not be restored", nullptr, static_cast<int>(outcome.refused.size()));
    } else {
        result = KuEngineReport::restoredSummary(outcome);
    }
    mainWindow_.showResult("scanUnSafe.png", result);
    mainWindow_.showAccount(tr("What was restored"), KuEngineReport::asRows(accounts),
                            tr("Next: the restored files include the trojan's own. Press Scan to "
                               "find them again."),
                            outcome.refused.empty() && !outcome.error
                                ? KuMainWindow::Tone::Account
                                : KuMainWindow::Tone::Warning);
}
