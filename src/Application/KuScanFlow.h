// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "Application/KuEngineReport.h"
#include "Application/KuSessionService.h"
#include "Application/windows/KuProblemPlace.h"
#include "Quarantine/Restore.h"
#include "Session/Outcome.h"
#include "Session/Target.h"

class QTimer;
class KuMainWindow;
class KuThreatTree;
class KuTargetChoice;

// The scan and clean flow of the main window: Scan, Stop, Remove and Restore, each run by the
// session that does the root work, and what the window says of each outcome. One job runs at a
// time; a removal is started once for the findings of a scan.
class KuScanFlow : public QObject {
    Q_OBJECT
  public:
    KuScanFlow(KuMainWindow& mainWindow, KuThreatTree& threats, const KuTargetChoice& targets);

    // The session that runs the jobs from now on; nothing runs without one.
    void useSession(KuSessionService* service);

    // Scan: the scanning picture for a second, then the scan.
    void startScan();
    void setScanStates();
    void delayScan();
    // Stop or Escape: the running scan ends at its next file and says it was stopped.
    void stopScan();
    void removeFiles();
    // Puts back what the latest removal of this target moved to quarantine.
    void restoreFiles();
    // The window is going: a running scan is stopped, and what it still says is of no use.
    void stopWork();

    // The session's answers.
    void showProgress(std::uint64_t placesExamined, const std::string& place);
    void scanned(const Session::ScanOutcome& outcome);
    void cleaned(const Session::CleanOutcome& outcome);
    void restored(const Quarantine::RestoreOutcome& outcome);
    // The undo of the latest removal of this target, or nothing when none can be undone.
    void showKeptRemoval(const std::optional<KuKeptRemoval>& removal);
    // The session ended: whatever job ran has no known end, and nothing runs until the app
    // starts again.
    void sessionLost();

    // The window looks at another target: it starts afresh, and asks what can be undone there.
    void startWithTarget();

    // Whether a scan, a removal or a restore is running now.
    bool isWorking() const { return working_; }
    // Whether threats were found that the user was not yet asked about at quit.
    bool existAnti() const { return existAnti_; }
    void forgetThreatsFound() { existAnti_ = false; }
    const std::optional<Session::ScanOutcome>& lastScan() const { return lastScan_; }
    const std::optional<Session::CleanOutcome>& lastClean() const { return lastClean_; }
    const std::optional<Quarantine::RestoreOutcome>& lastRestore() const { return lastRestore_; }

  private:
    void beginWork();
    void endWork();
    void showScanOutcome(const Session::ScanOutcome& outcome);
    void showScanStopped();
    // The lists a scan found suspect, in words: what each is, what it starts, why it stays.
    void showSuspects(const std::vector<SuspectList>& suspects);
    std::vector<KuProblemPlace> suspectPlaces(const std::vector<SuspectList>& suspects) const;
    void showCleanOutcome(const Session::CleanOutcome& outcome);
    void showQuarantine(const Session::CleanOutcome& outcome);
    QString cleanSummary(const KuCleanCounts& counts) const;
    QString nextStepAfterRemoval() const;
    QString nextStepAfterFailure() const;
    void showRestoreOutcome(const Quarantine::RestoreOutcome& outcome);

    KuMainWindow& mainWindow_;
    KuThreatTree& threats_;
    const KuTargetChoice& targets_;
    KuSessionService* service_ = nullptr;
    bool working_ = false;
    bool restoring_ = false;
    bool scanning_ = false;
    // The latest scan found threats that no removal has dealt with yet.
    bool removable_ = false;
    // The home whose pass the running scan is in, counted from 0: a scan reads one home after
    // the other, the volume's own folders with the first.
    std::size_t homeInScan_ = 0;
    bool existAnti_ = false;
    // The second between pressing Scan and the scan, in which the scanning picture shows.
    QTimer* scanDelay_ = nullptr;
    std::optional<Session::ScanOutcome> lastScan_;
    std::optional<Session::CleanOutcome> lastClean_;
    std::optional<Quarantine::RestoreOutcome> lastRestore_;
    // What Restore puts back: the latest removal of this target the store keeps.
    std::optional<KuKeptRemoval> keptRemoval_;
};
