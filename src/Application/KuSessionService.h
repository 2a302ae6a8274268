// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quarantine/Restore.h"
#include "Session/Outcome.h"
#include "Session/Target.h"

// A removal of the chosen target whose originals the store keeps and that was not put back yet.
struct KuKeptRemoval {
    std::string id;
    // When the removal ran, UTC, ISO 8601.
    std::string created;
    std::size_t items = 0;
};

// What the window asks of whoever does the root work: the privileged worker, or this process when
// an administrator started the app as root. Each request is answered by one signal on the main
// thread; one job runs at a time.
class KuSessionService : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // This computer (no folder), or a Mac disk or folder with every user's home on it: answered
    // by targetChosen, or by targetRefused with the reason.
    virtual void chooseTarget(const std::optional<std::string>& folder) = 0;
    // The chosen target: answered by scanned.
    virtual void scan() = 0;
    // The findings of the last scan: answered by cleaned.
    virtual void clean() = 0;
    // The latest removal of the chosen target that can still be undone: answered by
    // latestKeptRemoval, with nothing when there is none or the store cannot be read.
    virtual void findLatestKeptRemoval() = 0;
    // An entry a clean of the chosen target kept: answered by restored.
    virtual void restore(const std::string& entry) = 0;
    // Stops a running scan at its next file; a removal is never stopped half way.
    virtual void stop() = 0;

  signals:
    void targetChosen(const Session::Target& target, const std::vector<std::string>& warnings);
    void targetRefused(const QString& reason);
    // How far a scan has got: the places examined so far and the one read last.
    void progress(std::uint64_t placesExamined, const std::string& place);
    void scanned(const Session::ScanOutcome& outcome);
    void cleaned(const Session::CleanOutcome& outcome);
    void restored(const Quarantine::RestoreOutcome& outcome);
    void latestKeptRemoval(const std::optional<KuKeptRemoval>& removal);
    // The worker ended or spoke out of turn: whatever job ran has no known end.
    void lost(const QString& reason);
};
