// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Application/KuDetailWindow.h"
#include "Application/KuEngineReport.h"
#include "Application/KuFeedBackWindow.h"
#include "Application/KuMainWindow.h"
#include "Application/KuOutlineDataSource.h"
#include "Application/KuTrojanItem.h"
#include "Application/KuWelcomeWindow.h"
#include "FeedBack/KuFeedBackManager.h"
#include "FeedBack/KuVersionCheck.h"
#include "Helps/KuAuthorization.h"
#include "Helps/getAdminPrivilege.h"
#include "Quarantine/Restore.h"
#include "Session/RunControl.h"
#include "Session/TargetSession.h"

class QTreeView;
class QWidget;
class KuDesktop;
class KuOutlineModel;
class KuFocusRingStyle;
class KuTableColumn;

// The application's controller: start-up and quitting, the scan-and-clean flow of the main
// window, the threat tree and the detail sheet, the feedback window, the update check and the
// links. It decides what each window shows and in which words; the windows own their widgets.
// The scan and the removal run on a worker thread, so the window keeps answering; every widget is
// touched on the main thread only.
class KuAppDelegate : public QObject, public KuOutlineDataSource {
    Q_OBJECT
  public:
    using ItemArray = std::shared_ptr<std::vector<KuTrojanItem>>;

    struct Settings {
        // The Mac the app looks at; by default the running system, for the user who asked.
        std::optional<Session::Target> target;
        // Where a removal keeps the originals of what it changes.
        std::string quarantineFolder =
            Session::TargetSession::CleanOptions().quarantineFolder.value();
        // The polkit tools of the privileged relaunch.
        KuAuthorizationSettings authorization;
        // Starts the privileged instance: nothing when it started, else why not. By default
        // relaunchWithAdminPrivilege with "-root" and the tools above.
        std::function<std::optional<KuElevationFailure>()> elevate;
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
    void startScan();
    void setScanStates();
    void delayScan();
    void removeFiles();
    // Puts back what the latest removal moved to quarantine, on a worker thread.
    void restoreFiles();
    void cleanEnd();
    // The Mac the window looks at: this computer, or a disk or folder the user chose.
    const Session::Target& target() const { return session_->target(); }
    void chooseTarget(int choice);
    // Whether a scan or a removal is running now.
    bool isWorking() const { return runControl_ != nullptr; }
    // The outcome of the latest scan and of the latest removal, as the window shows them.
    const std::optional<Session::ScanOutcome>& lastScan() const { return lastScan_; }
    const std::optional<Session::CleanOutcome>& lastClean() const { return lastClean_; }
    const std::optional<Quarantine::RestoreOutcome>& lastRestore() const { return lastRestore_; }

    // The threat tree and the detail sheet.
    int numberOfChildrenOfItem(const QTreeView* view, const QVariant& item) const override;
    QVariant child(const QTreeView* view, int index, const QVariant& item) const override;
    bool isItemExpandable(const QTreeView* view, const QVariant& item) const override;
    QVariant objectValueForTableColumn(const QTreeView* view, const KuTableColumn* column,
                                       const QVariant& item) const override;
    void willDisplayCell(const QTreeView* view, bool drawsWithImageTextCell, KuCellAppearance& cell,
                         const KuTableColumn* column, const QVariant& item) const override;
    void outlineViewButtonAction(int clickedRow);
    void showDetailWindow();
    void closeDetailWindow();
    void showFileInFinder();

    // Feedback, update check and links.
    void submitFeedBack();
    void closeFeedBackWindow();
    void versionCheck();
    void vistMainPageAction();
    void vistTolvanePageAction();

    // What the flow left behind, for whoever needs to look.
    bool existAnti() const { return existAnti_; }
    qint64 versionStatus() const { return versionStatus_; }
    const std::optional<ScanResult>& scanResultDictionary() const { return scanResultDictionary_; }
    const QMap<QString, ItemArray>& trojanItemDict() const { return trojanItemDict_; }
    KuWelcomeWindow* welcomeWindow() const { return welcomeWindow_; }
    KuFeedBackWindow* feedBackWindow() const { return feedBackWindow_; }
    KuDetailWindow* detailWindow() const { return detailWindow_; }

    static constexpr const char* kHomePage = "http://www.tolvane.com/";
    static constexpr const char* kProductPage = "http://www.tolvane.com/tolvane-dezizavure.html";

  private:
    // Loading the layout: the forms, the outline views' models and columns, the actions.
    void loadLayout();
    void bindActions();
    void createOutlineModels();

    // The target: checked as the command line checks a root, shown in the title and header.
    bool useFolder(const QString& folder);
    void showRefusedFolder(const QString& reason);
    void useTarget(const Session::Target& target, const std::optional<QString>& chosenFolder);
    void showTarget(const std::optional<QString>& chosenFolder);
    void showStart();
    std::optional<QString> askForFolder() const;

    void fillTrojanItems(const Session::ThreatListing& found);
    void showScanOutcome(const Session::ScanOutcome& outcome);
    void showCleanOutcome(const Session::CleanOutcome& outcome);
    void showQuarantine(const Session::CleanOutcome& outcome);
    void showRestoreOutcome(const Quarantine::RestoreOutcome& outcome);
    // What the detail sheet lists from now on, under its title.
    void setDetailItems(const QString& title, const std::vector<KuPathAccount>& accounts);
    // The files of the threat selected in the tree, else of the first one.
    ItemArray selectedThreatItems() const;
    // Runs work on a worker thread; the window shows how far it got until done() takes over.
    template <class Outcome>
    void runInBackground(QFutureWatcher<Outcome>& watcher,
                         std::function<Outcome(Session::RunControl*)> work);
    void connectWork();
    void showProgress();
    void endWork();
    // Stops a running scan at its next file and waits for the worker; a running removal is waited
    // for, never stopped half way.
    void stopWork();
    void openOrShow(const QUrl& url);
    void finishVersionCheck(const std::optional<KuFeedBackReply>& reply,
                            const std::optional<KuWebServiceError>& error, bool finished);
    void finishFeedBack(const std::optional<KuWebServiceError>& error, bool finished);
    void showVersionStatus(KuVersionStatus status, const QString& published, const QString& reason);
    const KuFeedBackManager& feedBackManager() const;
    QString localized(const char* key) const;
    QString localized(const char* key, int count) const;
    static QString elevationFailureText(const KuElevationFailure& failure);

    Settings settings_;
    // Declared before the windows, so it outlives the buttons that use it.
    std::unique_ptr<KuFocusRingStyle> focusRingStyle_;
    // The loaded windows; the fields below point into them.
    std::unique_ptr<KuMainWindow> mainWindow_;
    std::unique_ptr<KuWelcomeWindow> welcomeWindowOwner_;
    std::unique_ptr<KuFeedBackWindow> feedBackWindowOwner_;

    std::optional<Session::TargetSession> session_;
    std::shared_ptr<Session::RunControl> runControl_;
    // The worker threads of this window alone: they end with it, so nothing a library keeps per
    // thread (libcrypto's state from hashing the originals) outlives the window.
    QThreadPool workers_;
    QFutureWatcher<Session::ScanOutcome> scanWatcher_;
    QFutureWatcher<Session::CleanOutcome> cleanWatcher_;
    QFutureWatcher<Quarantine::RestoreOutcome> restoreWatcher_;
    QTimer progressTimer_;
    std::optional<Session::ScanOutcome> lastScan_;
    std::optional<Session::CleanOutcome> lastClean_;
    std::optional<Quarantine::RestoreOutcome> lastRestore_;
    const KuTableColumn* fileNameColumn = nullptr;
    const KuTableColumn* fileFolderColumn = nullptr;
    const KuTableColumn* fileSizeColumn = nullptr;
    const KuTableColumn* fileStatusColumn = nullptr;
    QTreeView* detailOutlineView = nullptr;
    QMap<QString, ItemArray> trojanItemDict_;
    ItemArray trojanItemArray;
    const KuTableColumn* trojanNameColumn = nullptr;
    const KuTableColumn* trojanFileColumn = nullptr;
    QTreeView* trojanOutlineView = nullptr;
    KuDetailWindow* detailWindow_ = nullptr;
    KuFeedBackWindow* feedBackWindow_ = nullptr;
    KuWelcomeWindow* welcomeWindow_ = nullptr;
    qint64 versionStatus_ = 0;
    bool existAnti_ = false;
    std::optional<ScanResult> scanResultDictionary_;
    // The choice the target chooser shows while the target is kept.
    int targetChoice_ = 0;
    // The feedback window was offered because the user asked to quit.
    bool feedBackAtQuit_ = false;
    KuOutlineModel* trojanModel_ = nullptr;
    KuOutlineModel* detailModel_ = nullptr;
};
