// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Application/KuEngineReport.h"
#include "Application/KuOutlineDataSource.h"
#include "Application/KuScanFlow.h"
#include "Application/KuSessionService.h"
#include "Application/KuTargetChoice.h"
#include "Application/KuThreatTree.h"
#include "Application/KuTrojanItem.h"
#include "Application/KuUpdateAndFeedBack.h"
#include "Application/windows/KuDetailWindow.h"
#include "Application/windows/KuFeedBackWindow.h"
#include "Application/windows/KuMainWindow.h"
#include "Application/windows/KuWelcomeWindow.h"
#include "FeedBack/KuFeedBackManager.h"
#include "FeedBack/KuVersionCheck.h"
#include "Helps/KuAuthorization.h"
#include "Helps/getAdminPrivilege.h"
#include "Quarantine/Restore.h"
#include "Session/Outcome.h"
#include "Session/Target.h"

class QTreeView;
class QWidget;
class KuDesktop;
class KuFocusRingStyle;
class KuTableColumn;

// The application's controller: start-up and quitting, the session that does the root work, and
// the wiring of the windows to the flows that decide what each shows and in which words: the
// target choice, the scan and clean flow, the threat tree with the detail sheet, and the update
// check with the feedback window. The windows own their widgets. The app runs as the person who
// started it: the scan, the removal and the restore run in the privileged worker, which the welcome
// window starts through polkit, or which the app starts directly when an administrator started it
// as root. Every widget is touched on the main thread only.
class KuAppDelegate : public QObject, public KuOutlineDataSource {
    Q_OBJECT
  public:
    using ItemArray = std::shared_ptr<std::vector<KuTrojanItem>>;

    struct Settings {
        // The Mac the app looks at; by default the running system, for the user who asked.
        std::optional<Session::Target> target;
        // The polkit tools that start the privileged worker.
        KuAuthorizationSettings authorization;
        // Asks polkit for the right to start the worker: nothing when granted, else why not. By
        // default getAdminPrivilege's check with the tools above.
        std::function<std::optional<KuElevationFailure>()> elevate;
        // What starts the worker once the right is granted; by default pkexec with the installed
        // worker and "-root".
        QStringList workerCommand;
        // What starts the worker when the app itself has the rights (isPrivileged): by default
        // the installed worker and "-root", without pkexec. The engine never runs in the window's
        // process.
        QStringList privilegedWorkerCommand;
        // For the tests of the window alone: a session in their own process in place of the
        // worker when the app has the rights.
        std::function<std::unique_ptr<KuSessionService>()> sessionWhenPrivileged;
        // The web service; by default the shared manager.
        const KuFeedBackManager* feedBackManager = nullptr;
        // The user's browser and file manager; by default the desktop of the user who asked.
        std::shared_ptr<KuDesktop> desktop;
        // Ends the application (the event loop); by default QCoreApplication::quit.
        std::function<void()> terminate;
        // Whether this process has administrator rights; by default KuHelps::checkRunWithRoot.
        std::function<bool()> isPrivileged;
        // Asks for the folder of a Mac disk: its path, or nothing when the user cancelled. By
        // default Qt's own folder dialog, never the desktop's: as root no outside program runs.
        std::function<std::optional<QString>()> chooseFolder;
    };

    KuAppDelegate();
    explicit KuAppDelegate(Settings settings);
    ~KuAppDelegate() override;

    // Start-up and quitting.
    void awakeFromNib();
    void applicationDidFinishLaunching() {}
    void showMainWindow();
    void terminateApp();
    bool applicationShouldHandleReopen();
    void windowWillClose(QWidget* window);
    KuMainWindow* window() const { return mainWindow_.get(); }

    // The scan and clean flow.
    void startScan() { scanFlow_->startScan(); }
    void setScanStates() { scanFlow_->setScanStates(); }
    void delayScan() { scanFlow_->delayScan(); }
    // Stop or Escape: the running scan ends at its next file and says it was stopped.
    void stopScan() { scanFlow_->stopScan(); }
    void removeFiles() { scanFlow_->removeFiles(); }
    // Puts back what the latest removal moved to quarantine.
    void restoreFiles() { scanFlow_->restoreFiles(); }
    void cleanEnd() { updateAndFeedBack_->offerFeedBackSheet(); }
    // The Mac the window looks at: this computer, or a disk or folder the user chose.
    const Session::Target& target() const { return targetChoice_->target(); }
    void chooseTarget(int choice) { targetChoice_->chooseTarget(choice, isWorking()); }
    // Whether the session has yet to answer a target the window asked for.
    bool isChoosingTarget() const { return targetChoice_->isChoosingTarget(); }
    // Whether a scan, a removal or a restore is running now.
    bool isWorking() const { return scanFlow_->isWorking(); }
    // The outcome of the latest scan and of the latest removal, as the window shows them.
    const std::optional<Session::ScanOutcome>& lastScan() const { return scanFlow_->lastScan(); }
    const std::optional<Session::CleanOutcome>& lastClean() const { return scanFlow_->lastClean(); }
    const std::optional<Quarantine::RestoreOutcome>& lastRestore() const {
        return scanFlow_->lastRestore();
    }

    // The threat tree and the detail sheet.
    int numberOfChildrenOfItem(const QTreeView* view, const QVariant& item) const override;
    QVariant child(const QTreeView* view, int index, const QVariant& item) const override;
    bool isItemExpandable(const QTreeView* view, const QVariant& item) const override;
    QVariant objectValueForTableColumn(const QTreeView* view, const KuTableColumn* column,
                                       const QVariant& item) const override;
    void willDisplayCell(const QTreeView* view, bool drawsWithImageTextCell, KuCellAppearance& cell,
                         const KuTableColumn* column, const QVariant& item) const override;
    void outlineViewButtonAction(int clickedRow) {
        threatTree_->outlineViewButtonAction(clickedRow);
    }
    void showDetailWindow() { threatTree_->showDetailWindow(); }
    void closeDetailWindow() { threatTree_->closeDetailWindow(); }
    void showFileInFinder() { threatTree_->showFileInFinder(); }

    // Feedback, update check and links.
    void submitFeedBack() { updateAndFeedBack_->submitFeedBack(); }
    void closeFeedBackWindow() { updateAndFeedBack_->closeFeedBackWindow(); }
    void versionCheck() { updateAndFeedBack_->versionCheck(); }
    void vistMainPageAction() { updateAndFeedBack_->vistMainPageAction(); }
    void vistTolvanePageAction() { updateAndFeedBack_->vistTolvanePageAction(); }

    // What the flows left behind, for whoever needs to look.
    bool existAnti() const { return scanFlow_->existAnti(); }
    qint64 versionStatus() const { return updateAndFeedBack_->versionStatus(); }
    const std::optional<ScanResult>& scanResultDictionary() const {
        return threatTree_->scanResultDictionary();
    }
    const QMap<QString, ItemArray>& trojanItemDict() const { return threatTree_->trojanItemDict(); }
    KuWelcomeWindow* welcomeWindow() const { return welcomeWindow_; }
    KuFeedBackWindow* feedBackWindow() const { return feedBackWindow_; }
    KuDetailWindow* detailWindow() const { return detailWindow_; }

    static constexpr const char* kHomePage = KuUpdateAndFeedBack::kHomePage;
    static constexpr const char* kProductPage = KuUpdateAndFeedBack::kProductPage;

  private:
    // Loading the layout: the forms, the flows that fill them, the actions.
    void loadLayout();
    void createFlows();
    void bindActions();
    // The session that does the root work: the worker, or one in this process for the tests.
    void openSession(std::unique_ptr<KuSessionService> service);
    void dropSession();
    void startWorker(const QStringList& command, const QProcessEnvironment& environment);
    void connectWork();
    void showWorkerLost(const QString& reason);
    static QString elevationFailureText(const KuElevationFailure& failure);
    void showElevationFailure(const KuElevationFailure& failure);

    Settings settings_;
    // Declared before the windows, so it outlives the buttons that use it.
    std::unique_ptr<KuFocusRingStyle> focusRingStyle_;
    // The flows, each deciding what its part of the windows shows. Declared before the windows,
    // so they outlive them: a view being torn down still asks its model, whose data comes from a
    // flow.
    std::unique_ptr<KuThreatTree> threatTree_;
    std::unique_ptr<KuTargetChoice> targetChoice_;
    std::unique_ptr<KuScanFlow> scanFlow_;
    std::unique_ptr<KuUpdateAndFeedBack> updateAndFeedBack_;
    // The loaded windows; the fields below point into them.
    std::unique_ptr<KuMainWindow> mainWindow_;
    std::unique_ptr<KuWelcomeWindow> welcomeWindowOwner_;
    std::unique_ptr<KuFeedBackWindow> feedBackWindowOwner_;
    KuDetailWindow* detailWindow_ = nullptr;
    KuFeedBackWindow* feedBackWindow_ = nullptr;
    KuWelcomeWindow* welcomeWindow_ = nullptr;

    // Declared last, so it goes first: its answers never reach a window or flow that is gone.
    std::unique_ptr<KuSessionService> service_;
};
