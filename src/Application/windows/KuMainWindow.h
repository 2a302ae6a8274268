// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "Application/widgets/KuBrenloCustomWindow.h"

class QAbstractItemModel;
class QCloseEvent;
class QLabel;
class QListWidget;
class QMovie;
class QTreeView;
class KuAccountModel;
class KuFocusRingStyle;
struct KuAccountRow;
struct KuProblemPlace;

namespace Ui {
class KuMainWindow;
}

// The main window: the target, the status picture, the threats a scan found, the panel at its foot
// for each state, the places that could not be examined or removed, and the update check. It shows
// the states its owner asks for, in its owner's words, and tells what the user asked for; it
// decides nothing.
class KuMainWindow : public KuBrenloCustomWindow {
    Q_OBJECT
  public:
    explicit KuMainWindow(QWidget* parent = nullptr);
    ~KuMainWindow() override;

    // Gives the buttons of the window and of the panels waiting outside it the style.
    void styleButtons(KuFocusRingStyle& style);
    // Once the widgets took their defaults: the pictures at the screen's scale, the tagline the
    // header shows for this computer, and the first focus.
    void finishLoading();

    // The threat tree shows the model's rows.
    QTreeView* threatView() const;
    void setThreatModel(QAbstractItemModel* model);

    // The target: the chooser's choice, and what the title, header and note say of it. An empty
    // `lookingAt` brings the tagline back; an empty `note` hides the note.
    void setTargetChoice(int choice);
    void setTargetChoiceEnabled(bool enabled);
    void showTarget(const QString& title, const QString& lookingAt, const QString& note);

    // The states of a scan, a removal and a restore.
    void showStart();
    void showScanning();
    // How far the work has got, and the place it reads now (elided in its middle to fit).
    void showProgress(const QString& text, const QString& place = QString());
    void hideProgress();
    void showThreatsFound();
    // The infected-file count in large digits, wherever the message shows them.
    void showCountMessage(const QString& message, int count);
    // The result panel over the status picture, for a scan that found nothing.
    void showResultPanel();
    // The Details button shows only when there is something to list.
    void showScanEnded(bool withDetails = true);
    void showRemoving();
    void showCleanEnded();
    void showResult(const QString& picture, const QString& text);
    // The quarantine note and the Restore button, shown only for a removal that can be undone.
    void showQuarantine(const QString& text, bool undoable);
    void showRestoring();
    void showRestoreEnded(const QString& quarantineText);
    // The worker is gone: the verdict is unknown and nothing more can be asked of it.
    void showWorkerLost(const QString& text);
    // The list of places in the status picture's place, each path with its reason below it.
    // A warning is said in the warning colour; an account of work done in the window's own.
    enum class Tone { Warning, Account };
    void showProblems(const QString& title, const std::vector<KuProblemPlace>& places,
                      const QString& nextStep = {}, Tone tone = Tone::Warning);
    // The account of a removal or a restore in the same place, as a table under its title: the
    // threat, the file, what became of it and why.
    void showAccount(const QString& title, std::vector<KuAccountRow> rows,
                     const QString& nextStep = {}, Tone tone = Tone::Account);

    // The lists that look like a trojan's but are left in place, below whatever the window shows;
    // no places hides the block.
    void showSuspects(const QString& title, const std::vector<KuProblemPlace>& places,
                      const QString& nextStep);

    // The update check.
    void showCheckingForUpdates(const QString& text);
    void showUpdateCheckEnded(const QString& picture);
    // The check button fetches the new version from now on, and says so.
    void offerDownload(const QString& text, const QString& accessibleName,
                       const QString& description);
    void sayUpdateStatus(const QString& text);

  signals:
    void scanRequested();
    // Stop or Escape while a scan runs.
    void stopRequested();
    void targetChosen(int choice);
    void removeRequested();
    void restoreRequested();
    void detailsRequested();
    // A row of the threat tree was clicked or activated.
    void threatChosen(int row);
    void versionCheckRequested();
    void homePageRequested();
    void productPageRequested();
    // The close control was used; the window stays until its owner decides.
    void closeRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void connectControls();
    void hideProblems();
    // The title, the next step and the colour of the place the problems or the account show in.
    void showProblemFrame(const QString& title, const QString& nextStep, Tone tone);
    void fitAccountColumns();
    static void fillPlaces(QListWidget* list, const std::vector<KuProblemPlace>& places);
    // Gives the keyboard to the first thing a person can do now.
    void focusNextAction();
    void setScanPicture(const QString& name);
    void setScanAnimation(bool on);

    std::unique_ptr<Ui::KuMainWindow> ui_;
    QMovie* scanMovie_ = nullptr;
    KuAccountModel* accountModel_ = nullptr;
    QString tagline_;
};
