// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The scan and clean flow of the main window.
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

#include <ui_KuMainWindow.h>
#include "Application/KuAppDelegate.h"
#include "Application/KuEngineReport.h"
#include "Application/KuImages.h"
#include "Application/KuOutlineModel.h"

void KuAppDelegate::attach(QWidget* panel, QWidget* superview) {
    if (panel->parentWidget() != superview) panel->setParent(superview);
    panel->show();
    panel->raise();  // frontmost: last among its siblings
}

void KuAppDelegate::detach(QWidget* panel) {
    if (panel->parentWidget() != detachedPanels_.get()) panel->setParent(detachedPanels_.get());
}

void KuAppDelegate::setScanPicture(const QString& name) {
    if (name.endsWith(QLatin1String(".gif"))) {
        if (!scanMovie_) {
            scanMovie_ = KuImages::movieNamed(name, window_->devicePixelRatioF(), this);
        }
        scanImageView->setMovie(scanMovie_);
        return;
    }
    scanImageView->setPixmap(KuImages::imageNamed(name, window_->devicePixelRatioF()));
}

void KuAppDelegate::setScanAnimation(bool on) {
    if (!scanMovie_) return;
    if (on) {
        scanMovie_->start();
    } else {
        scanMovie_->stop();
    }
}

void KuAppDelegate::connectWork() {
    // Below the status picture, while a scan or a removal runs.
    progressText_ = new QLabel(mainForm_->contentView);
    progressText_->setObjectName("progressText");
    progressText_->setGeometry(100, 290, 400, 24);
    progressText_->setAlignment(Qt::AlignCenter);
    progressText_->hide();
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, &KuAppDelegate::showProgress);
    connect(&scanWatcher_, &QFutureWatcherBase::finished, this, [this] {
        endWork();
        const Session::ScanOutcome outcome = scanWatcher_.result();
        // A scan stopped half way found nothing that means anything; the window closes anyway.
        if (!outcome.cancelled) showScanOutcome(outcome);
    });
    connect(&cleanWatcher_, &QFutureWatcherBase::finished, this, [this] {
        endWork();
        const Session::CleanOutcome outcome = cleanWatcher_.result();
        if (!outcome.cancelled) showCleanOutcome(outcome);
    });
    connect(&restoreWatcher_, &QFutureWatcherBase::finished, this, [this] {
        endWork();
        showRestoreOutcome(restoreWatcher_.result());
    });
}

void KuAppDelegate::endWork() {
    progressTimer_.stop();
    progressText_->hide();
    runControl_.reset();
    mainForm_->targetChooser->setEnabled(true);
}

void KuAppDelegate::startScan() {
    setScanStates();
    QTimer::singleShot(1000, this, &KuAppDelegate::delayScan);
}

void KuAppDelegate::setScanStates() {
    scanButton->setEnabled(false);
    // The target stays the one being scanned until the scan ends.
    mainForm_->targetChooser->setEnabled(false);
    setScanPicture("scan.gif");
    setScanAnimation(true);
    showDetailButton->hide();
    bottomView->hide();
    // The scan image shows while scanning, also after a result that hid it.
    hideProblems();
    scanImageView->show();
}

void KuAppDelegate::fillTrojanItems(const Session::ThreatListing& found) {
    int total = 0;
    for (const auto& [name, paths] : found.threats) {
        auto items = std::make_shared<std::vector<KuTrojanItem>>();
        items->reserve(paths.size());
        for (const auto& path : paths) items->emplace_back(path, found.sizeOf(path).value_or(0));
        trojanItemDict_.insert(QString::fromStdString(name), items);
        total += static_cast<int>(items->size());
    }
    showCountMessage(total);
}

void KuAppDelegate::showCountMessage(int total) {
    QString number = QString::number(total);
    QString message = localized("Found %d files were infected", total);
    textView->setPlainText(message);

    QTextCursor cursor(textView->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat whole;
    QFont system = QApplication::font();
    system.setPointSizeF(13);
    whole.setFont(system);
    whole.setForeground(Qt::white);
    cursor.setCharFormat(whole);

    // The first place the digits appear, also when a translation shows other digits first.
    int start = message.indexOf(number);
    if (start < 0) return;
    cursor.setPosition(start);
    cursor.setPosition(start + static_cast<int>(number.size()), QTextCursor::KeepAnchor);
    QTextCharFormat emphasis;
    emphasis.setFontPointSize(20);
    emphasis.setForeground(QColor(239, 163, 23));
    cursor.mergeCharFormat(emphasis);
}

template <class Outcome>
void KuAppDelegate::runInBackground(QFutureWatcher<Outcome>& watcher,
                                    std::function<Outcome(Session::RunControl*)> work) {
    runControl_ = std::make_shared<Session::RunControl>();
    mainForm_->targetChooser->setEnabled(false);
    // The worker holds the control too: it outlives the run even if the window goes first.
    watcher.setFuture(QtConcurrent::run(&workers_, [work = std::move(work), control = runControl_] {
        return work(control.get());
    }));
    showProgress();
    progressTimer_.start();
}

void KuAppDelegate::showProgress() {
    if (!runControl_) return;
    const auto examined = static_cast<int>(runControl_->placesExamined());
    progressText_->setText(restoreWatcher_.isRunning()
                               ? localized("Restoring\u2026")
                               : QCoreApplication::translate("KuAppDelegate",
                                                             "Scanning\u2026 %n places examined",
                                                             nullptr, examined));
    progressText_->show();
}

void KuAppDelegate::stopWork() {
    if (!runControl_) return;
    runControl_->cancel();
    scanWatcher_.waitForFinished();
    cleanWatcher_.waitForFinished();
    restoreWatcher_.waitForFinished();
    endWork();
}

void KuAppDelegate::delayScan() {
    trojanItemDict_.clear();
    trojanItemArray = nullptr;
    detailWindow_->setWindowTitle(QCoreApplication::translate("KuDetailWindow", "Infected files"));
    quarantineText->hide();
    restoreButton->hide();
    detach(bottomStartView);
    const Session::TargetSession session = *session_;
    runInBackground<Session::ScanOutcome>(
        scanWatcher_, [session](Session::RunControl* control) { return session.scan(control); });
}

void KuAppDelegate::showScanOutcome(const Session::ScanOutcome& outcome) {
    lastScan_ = outcome;
    auto unexamined = KuEngineReport::problemPlaces(outcome.unexamined);

    if (!outcome.found.isEmpty()) {
        scanImageView->hide();
        // Directly above the bottom area, at the window's left edge.
        alertTrojanView->move(0, bottomView->y() - alertTrojanView->height());
        attach(alertTrojanView, mainForm_->contentView);
        existAnti_ = true;
        scanResultDictionary_ = outcome.found.threats;
        fillTrojanItems(outcome.found);
        attach(scanEndBottomView1, bottomView);
        setScanPicture("scanUnSafe.png");
        trojanModel_->reloadData();
    } else {
        detach(alertTrojanView);
        attach(scanEndBottimView2, bottomView);
        scanImageView->show();
        if (unexamined.empty()) {
            setScanPicture("scanSafe.png");
            resultText->setText(localized("No torjan"));
        } else {
            // A scan that could not look everywhere is never reported as clean.
            setScanPicture("scanUnSafe.png");
            resultText->setText(localized("Scan incomplete"));
            showProblems(
                localized("%d places could not be examined", static_cast<int>(unexamined.size())),
                unexamined);
        }
    }
    bottomView->show();
    setScanAnimation(false);
    showDetailButton->show();
    scanButton->setEnabled(true);
}

void KuAppDelegate::removeFiles() {
    if (isWorking()) return;
    scanButton->setEnabled(false);
    setScanAnimation(true);
    const Session::TargetSession session = *session_;
    const Session::TargetSession::CleanOptions options{.quarantineFolder =
                                                           settings_.quarantineFolder};
    runInBackground<Session::CleanOutcome>(cleanWatcher_,
                                           [session, options](Session::RunControl* control) {
                                               return session.clean(options, control);
                                           });
}

void KuAppDelegate::showCleanOutcome(const Session::CleanOutcome& outcome) {
    lastClean_ = outcome;
    lastRestore_.reset();
    auto failures = KuEngineReport::whatStayed(outcome);
    auto unexamined = KuEngineReport::problemPlaces(outcome.unexamined);
    setScanAnimation(false);
    scanButton->setEnabled(true);

    detach(alertTrojanView);
    auto panels = bottomView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!panels.isEmpty()) detach(panels.first());
    attach(scanEndBottimView2, bottomView);
    scanImageView->show();

    if (outcome.refused()) {
        // Nothing was changed: say why, and what is still there.
        setScanPicture("scanUnSafe.png");
        resultText->setText(localized("Nothing was removed"));
        showProblems(
            localized("Administrator rights are needed for these places:"),
            outcome.refusal
                ? std::vector<KuProblemPlace>{{QString::fromStdString(*outcome.refusal), {}}}
                : KuEngineReport::problemPlaces(outcome.rightsProblems));
        return;
    }
    // The account: what went and what stayed, each path with its outcome, and the next step.
    const auto accounts = KuEngineReport::whatWasDone(outcome);
    setDetailItems(localized("What was done"), accounts);
    auto places = KuEngineReport::asPlaces(accounts);
    if (!unexamined.empty()) {
        // The places the scans missed follow under a line of their own.
        places.push_back(
            {localized("%d places could not be examined", static_cast<int>(unexamined.size())),
             {}});
        places.insert(places.end(), unexamined.begin(), unexamined.end());
    }
    const KuCleanCounts counts = KuEngineReport::counts(outcome);
    const QString summary = localized("Removed %n files", counts.removedFiles) + ", " +
                            localized("repaired %n lists", counts.repairedLists);
    showQuarantine(outcome);
    if (!failures.empty()) {
        // Never "clean End" after files stayed behind: say how many, and list them with why.
        setScanPicture("scanUnSafe.png");
        resultText->setText(
            localized("%d files could not be removed", static_cast<int>(failures.size())));
        // What stayed leads the list.
        showProblems(summary + "\n" + localized("These files are still there:"), places,
                     localized("Next: restart the Mac, then press Scan again. What is still there "
                               "needs administrator rights or removal by hand."));
        return;
    }
    setScanPicture("scanSafe.png");
    resultText->setText(localized("clean End"));
    if (accounts.empty() && unexamined.empty()) return;
    showProblems(summary, places,
                 accounts.empty()
                     ? QString()
                     : localized("Next: restart the Mac, so that nothing the trojans started "
                                 "stays in memory."));
}

void KuAppDelegate::showQuarantine(const Session::CleanOutcome& outcome) {
    // Only a removal that kept originals can be undone.
    quarantineText->setText(localized("Moved to quarantine"));
    quarantineText->setVisible(outcome.quarantineEntry.has_value());
    restoreButton->setVisible(outcome.quarantineEntry.has_value());
    restoreButton->setEnabled(true);
}

void KuAppDelegate::restoreFiles() {
    if (isWorking() || !lastClean_ || !lastClean_->quarantineEntry) return;
    restoreButton->setEnabled(false);
    scanButton->setEnabled(false);
    // The entry of the latest removal, from the app's own store: nothing the user types.
    const std::string folder = settings_.quarantineFolder;
    const std::string entry = *lastClean_->quarantineEntry;
    runInBackground<Quarantine::RestoreOutcome>(
        restoreWatcher_, [folder, entry](Session::RunControl*) {
            auto store = Quarantine::Store::open(folder, /*create=*/false);
            if (auto* reason = std::get_if<std::string>(&store)) {
                Quarantine::RestoreOutcome unread;
                unread.entryId = entry;
                unread.error = *reason;
                return unread;
            }
            Quarantine::RestoreRequest request;
            request.entry = entry;
            return Quarantine::restore(std::get<Quarantine::Store>(store), request);
        });
}

void KuAppDelegate::showRestoreOutcome(const Quarantine::RestoreOutcome& outcome) {
    lastRestore_ = outcome;
    scanButton->setEnabled(true);
    // The entry is marked restored: a second restore would refuse every file.
    restoreButton->hide();
    quarantineText->setText(localized("Restored from quarantine"));
    const auto accounts = KuEngineReport::whatWasRestored(outcome);
    setDetailItems(localized("What was restored"), accounts);
    setScanPicture("scanUnSafe.png");
    if (outcome.error) {
        resultText->setText(localized("Nothing was restored"));
    } else if (!outcome.refused.empty()) {
        resultText->setText(
            localized("%d files could not be restored", static_cast<int>(outcome.refused.size())));
    } else {
        resultText->setText(
            localized("Restored %n files", static_cast<int>(outcome.restored.size())));
    }
    showProblems(localized("What was restored"), KuEngineReport::asPlaces(accounts),
                 localized("Next: the restored files include the trojan's own. Press Scan to "
                           "find them again."));
}

void KuAppDelegate::showProblems(const QString& title, const std::vector<KuProblemPlace>& places,
                                 const QString& nextStep) {
    problemTitle->setText(title);
    problemList->clear();
    // Each place on a line of its own with its reason below it; long texts wrap, nothing hides.
    problemList->setWordWrap(true);
    problemList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& place : places) {
        problemList->addItem(place.reason.isEmpty() ? place.path
                                                    : place.path + "\n    " + place.reason);
    }
    nextStepText->setText(nextStep);
    nextStepText->setVisible(!nextStep.isEmpty());
    // The list reaches down to the next step, or to the panel's foot when there is none.
    problemList->resize(
        problemList->width(),
        (nextStep.isEmpty() ? problemView->height() : nextStepText->y() - 4) - problemList->y());
    // The list takes the place of the status picture.
    scanImageView->hide();
    attach(problemView, mainForm_->contentView);
}

void KuAppDelegate::hideProblems() { detach(problemView); }

void KuAppDelegate::cleanEnd() {
    feedBackWindow_->setParent(window_, Qt::Sheet | Qt::Dialog);
    feedBackWindow_->setWindowModality(Qt::WindowModal);
    feedBackWindow_->show();
}
