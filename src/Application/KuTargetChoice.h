// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Session/Target.h"

class KuMainWindow;
class KuSessionService;

// The Mac the main window looks at: this computer, or a Mac disk or folder mounted here, checked
// by the session as the command line checks a root, and shown in the title and the header.
class KuTargetChoice : public QObject {
    Q_OBJECT
  public:
    enum Choice { kThisComputer = 0, kMacDisk = 1 };

    // `chooseFolder` asks for the folder of a Mac disk: its path, or nothing when the user
    // cancelled; without one, Qt's own folder dialog asks.
    KuTargetChoice(KuMainWindow& mainWindow, std::function<std::optional<QString>()> chooseFolder);

    // The session that checks what is chosen; this computer is asked for at once.
    void useSession(KuSessionService* service);
    // The target the window shows until the session answers, and after it failed.
    void useTarget(const Session::Target& target, const std::optional<QString>& chosenFolder);
    // The chooser's choice. `busy` while a job runs: the choice is refused and the chooser
    // shows the target that is kept.
    void chooseTarget(int choice, bool busy);

    // The session checked the target the window asked for, or refused it.
    void targetChosen(const Session::Target& target, const std::vector<std::string>& warnings);
    void targetRefused(const QString& reason);

    const Session::Target& target() const { return *target_; }
    // Whether the session has yet to answer a target the window asked for.
    bool isChoosingTarget() const { return !askedTargets_.empty(); }

  signals:
    // The window looks at another target from now on: what it showed was about the one before.
    void targetInUse(const Session::Target& target);

  private:
    void askTarget(const std::optional<QString>& folder);
    void showRefusedFolder(const QString& reason);
    void showTarget(const std::optional<QString>& chosenFolder);
    std::optional<QString> askForFolder() const;

    KuMainWindow& mainWindow_;
    std::function<std::optional<QString>()> chooseFolder_;
    KuSessionService* service_ = nullptr;
    std::optional<Session::Target> target_;
    // The targets the window asked the session to check, oldest first, until it answers each:
    // a folder, or nothing for this computer.
    std::deque<std::optional<QString>> askedTargets_;
    // The choice the target chooser shows while the target is kept.
    int targetChoice_ = kThisComputer;
};
