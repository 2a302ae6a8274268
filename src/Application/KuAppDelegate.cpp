// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuAppDelegate.h"

#include <QApplication>
#include <QKeySequence>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTreeView>

#include <algorithm>

#include "Application/KuElevationWords.h"
#include "Application/KuOutlineModel.h"
#include "Application/KuUserDesktop.h"
#include "Application/KuWorkerSession.h"
#include "Application/widgets/KuAwakeFromNib.h"
#include "Application/widgets/KuFocusRingStyle.h"
#include "Application/widgets/KuImageTextCell.h"
#include "Application/widgets/KuImageTextCellDelegate.h"
#include "Application/windows/KuDetailWindow.h"
#include "Application/windows/KuFeedBackWindow.h"
#include "Application/windows/KuMainWindow.h"
#include "Application/windows/KuWelcomeWindow.h"
#include "Helps/KuHelps.h"
#include "Platform/DiagnosticLog.h"

namespace {

// The keys of the string table that the controller looks up by their English text; listed here
// so the translation tools find them.
[[maybe_unused]] constexpr const char* kStringTableKeys[] = {
    QT_TRANSLATE_NOOP("KuAppDelegate", "Found %d files were infected"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "No torjan"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "clean End"),
    QT_TRANSLATE_N_NOOP("KuAppDelegate", "Infection of %d files"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "Is not a valid email address"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "http://www.tolvane.com/"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "Scan incomplete"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "%d places could not be examined"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "%d files could not be removed"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "These files are still there:"),
    // The window chrome's buttons live in the widgets library, which the tools do not read.
    QT_TRANSLATE_NOOP("KuTitleStrip", "Minimise"),
    QT_TRANSLATE_NOOP("KuTitleStrip", "Close"),
};

}  // namespace

KuAppDelegate::KuAppDelegate() : KuAppDelegate(Settings{}) {}

// The pictures live in this static library; the linker keeps them only when asked by name.
static void loadPictures() { Q_INIT_RESOURCE(resources); }

KuAppDelegate::KuAppDelegate(Settings settings)
    : settings_(std::move(settings)), focusRingStyle_(std::make_unique<KuFocusRingStyle>()) {
    loadPictures();
    if (!settings_.target) settings_.target = Session::Target::runningSystem();
    if (!settings_.desktop) settings_.desktop = std::make_shared<KuUserDesktop>();
    if (!settings_.terminate) settings_.terminate = [] { QCoreApplication::quit(); };
    if (!settings_.isPrivileged) settings_.isPrivileged = &KuHelps::checkRunWithRoot;
    if (!settings_.chooseFolder) settings_.chooseFolder = [this] { return askForFolder(); };
    if (!settings_.elevate) {
        settings_.elevate = [tools = settings_.authorization] {
            return askForAdminPrivilege(tools);
        };
    }
    const KuAuthorization authorization(settings_.authorization);
    if (settings_.workerCommand.isEmpty()) {
        for (const auto& word : authorization.privilegedCommand({"-root"})) {
            settings_.workerCommand.push_back(QString::fromStdString(word));
        }
    }
    if (settings_.privilegedWorkerCommand.isEmpty()) {
        settings_.privilegedWorkerCommand = {QString::fromStdString(authorization.executable()),
                                             QStringLiteral("-root")};
    }
    loadLayout();
}

KuAppDelegate::~KuAppDelegate() {
    stopWork();
    // The session goes before the windows its answers would reach.
    service_.reset();
}

void KuAppDelegate::loadLayout() {
    mainWindow_ = std::make_unique<KuMainWindow>();
    welcomeWindowOwner_ = std::make_unique<KuWelcomeWindow>();
    feedBackWindowOwner_ = std::make_unique<KuFeedBackWindow>();
    // The detail sheet belongs to the main window, so it opens over it.
    detailWindow_ = new KuDetailWindow(mainWindow_.get());

    welcomeWindow_ = welcomeWindowOwner_.get();
    feedBackWindow_ = feedBackWindowOwner_.get();
    detailOutlineView = detailWindow_->outlineView();
    trojanOutlineView = mainWindow_->threatView();
    createOutlineModels();
    bindActions();
}

void KuAppDelegate::createOutlineModels() {
    trojanModel_ = new KuOutlineModel(trojanOutlineView, *this, trojanOutlineView);
    trojanNameColumn = trojanModel_->addColumn(tr("Threat"));
    trojanFileColumn = trojanModel_->addColumn(tr("Files"));
    mainWindow_->setThreatModel(trojanModel_);

    detailModel_ = new KuOutlineModel(detailOutlineView, *this, detailOutlineView);
    fileNameColumn = detailModel_->addColumn(tr("Name"), /*drawsWithImageTextCell=*/true);
    fileFolderColumn = detailModel_->addColumn(tr("Folder"));
    fileSizeColumn = detailModel_->addColumn(tr("Size"));
    fileStatusColumn = detailModel_->addColumn(tr("Status"));
    detailWindow_->setModel(detailModel_, KuTrojanItem::kIconSize);

    // File names are drawn by image-and-text cells; the display hook's image and inset reach
    // each row's cell through the model. A row is as tall as its icon or its text, whichever is
    // taller, with room above and below.
    auto* cells = new KuImageTextCellDelegate(detailOutlineView);
    cells->setRowHeight(
        std::max(KuTrojanItem::kIconSize, detailOutlineView->fontMetrics().height()) + 6);
    detailOutlineView->setItemDelegateForColumn(0, cells);
    cells->setWillDisplayCell([](KuImageTextCell& cell, const QModelIndex& index) {
        cell.setIsOffsetX(index.data(KuOutlineModel::kIsOffsetXRole).toBool());
        QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        cell.setImage(icon.isNull() ? QImage() : icon.pixmap(KuTrojanItem::kIconSize).toImage());
    });
}

void KuAppDelegate::bindActions() {
    connect(welcomeWindow_, &KuWelcomeWindow::continueRequested, this,
            &KuAppDelegate::showMainWindow);
    connect(welcomeWindow_, &KuWelcomeWindow::quitRequested, this,
            [this] { settings_.terminate(); });
    KuMainWindow* mainWindow = mainWindow_.get();
    connect(mainWindow, &KuMainWindow::scanRequested, this, &KuAppDelegate::startScan);
    connect(mainWindow, &KuMainWindow::stopRequested, this, &KuAppDelegate::stopScan);
    connect(mainWindow, &KuMainWindow::targetChosen, this, &KuAppDelegate::chooseTarget);
    connect(mainWindow, &KuMainWindow::removeRequested, this, &KuAppDelegate::removeFiles);
    connect(mainWindow, &KuMainWindow::restoreRequested, this, &KuAppDelegate::restoreFiles);
    connect(mainWindow, &KuMainWindow::detailsRequested, this, &KuAppDelegate::showDetailWindow);
    connect(mainWindow, &KuMainWindow::threatChosen, this, &KuAppDelegate::outlineViewButtonAction);
    connect(detailWindow_, &KuDetailWindow::closeRequested, this,
            &KuAppDelegate::closeDetailWindow);
    connect(detailWindow_, &KuDetailWindow::showInFileManagerRequested, this,
            &KuAppDelegate::showFileInFinder);
    connect(feedBackWindow_, &KuFeedBackWindow::submitRequested, this,
            &KuAppDelegate::submitFeedBack);
    connect(feedBackWindow_, &KuFeedBackWindow::notNowRequested, this,
            &KuAppDelegate::closeFeedBackWindow);
    connect(feedBackWindow_, &KuFeedBackWindow::closing, this,
            [this] { windowWillClose(feedBackWindow_); });
    connect(mainWindow, &KuMainWindow::versionCheckRequested, this, &KuAppDelegate::versionCheck);
    connect(mainWindow, &KuMainWindow::homePageRequested, this, &KuAppDelegate::vistMainPageAction);
    connect(mainWindow, &KuMainWindow::productPageRequested, this,
            &KuAppDelegate::vistTolvanePageAction);

    auto* quit = new QShortcut(QKeySequence::Quit, mainWindow);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &KuAppDelegate::terminateApp);
    // The main window's close control quits through terminateApp.
    connect(mainWindow, &KuMainWindow::closeRequested, this, &KuAppDelegate::terminateApp);
}

void KuAppDelegate::awakeFromNib() {
    // The widgets of every form take their defaults first, as a loaded layout's do.
    for (QWidget* form : std::initializer_list<QWidget*>{mainWindow_.get(), welcomeWindow_,
                                                         feedBackWindow_, detailWindow_}) {
        kuAwakeFromNib(form);
    }
    mainWindow_->styleButtons(*focusRingStyle_);
    for (QWidget* form :
         std::initializer_list<QWidget*>{welcomeWindow_, feedBackWindow_, detailWindow_}) {
        focusRingStyle_->applyToButtonsOf(form);
    }
    versionStatus_ = 0;
    mainWindow_->finishLoading();
    useTarget(*settings_.target, std::nullopt);
    const bool privileged = settings_.isPrivileged();
    if (privileged && settings_.sessionWhenPrivileged) {
        openSession(settings_.sessionWhenPrivileged());
    } else if (privileged) {
        // An administrator started the app as root: the worker needs no pkexec, and does the
        // root work as it does for anyone else.
        startWorker(settings_.privilegedWorkerCommand, KuWorkerSession::environmentWithoutPkexec());
    }
    // Whichever window comes up takes the keyboard, so a person can start typing at once.
    QWidget* first = privileged ? window() : static_cast<QWidget*>(welcomeWindow_);
    first->show();
    first->raise();
    first->activateWindow();
}

void KuAppDelegate::showMainWindow() {
    welcomeWindow_->hide();
    std::optional<KuElevationFailure> failure = settings_.elevate();
    if (failure) {
        showElevationFailure(*failure);
        return;
    }
    // The right is granted: pkexec starts the worker, and the main window comes once it answers.
    welcomeWindow_->setEnabled(false);
    startWorker(settings_.workerCommand, QProcessEnvironment::systemEnvironment());
}

void KuAppDelegate::startWorker(const QStringList& command,
                                const QProcessEnvironment& environment) {
    auto worker = std::make_unique<KuWorkerSession>(command, environment);
    KuWorkerSession* starting = worker.get();
    connect(starting, &KuWorkerSession::ready, this, [this] {
        welcomeWindow_->setEnabled(true);
        if (!welcomeWindow_->isVisible() && window()->isVisible()) return;
        welcomeWindow_->hide();
        window()->show();
        window()->raise();
        window()->activateWindow();
    });
    connect(starting, &KuWorkerSession::startFailed, this, [this](int status) {
        Platform::DiagnosticLog::write("Privileged launch unsuccessful: " + std::to_string(status));
        dropSession();
        welcomeWindow_->setEnabled(true);
        showElevationFailure({KuElevationFailure::Stage::LaunchFailed, status});
    });
    // Started before anything is written to it; its answers come through the event loop.
    starting->start();
    openSession(std::move(worker));
}

void KuAppDelegate::showElevationFailure(const KuElevationFailure& failure) {
    // Nothing silent: the window comes back and says why, for another try or to quit.
    welcomeWindow_->showRefusal(elevationFailureText(failure));
    welcomeWindow_->show();
    welcomeWindow_->raise();
    welcomeWindow_->activateWindow();
}

void KuAppDelegate::terminateApp() {
    stopWork();
    if (!existAnti_) {
        settings_.terminate();
        return;
    }
    window()->hide();
    // Floats above ordinary windows, as a status window does.
    feedBackWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (QScreen* screen = window()->screen()) {
        QRect frame = feedBackWindow_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        feedBackWindow_->move(frame.topLeft());
    }
    feedBackWindow_->show();
    feedBackWindow_->raise();
    feedBackWindow_->activateWindow();
    existAnti_ = false;
    feedBackAtQuit_ = true;
}

bool KuAppDelegate::applicationShouldHandleReopen() {
    QWidget* front = welcomeWindow_->isVisible() ? static_cast<QWidget*>(welcomeWindow_) : window();
    front->show();
    front->raise();
    front->activateWindow();
    return true;
}

void KuAppDelegate::windowWillClose(QWidget* closing) {
    if (closing == feedBackWindow_) settings_.terminate();
}

QString KuAppDelegate::localized(const char* key) const {
    return QCoreApplication::translate("KuAppDelegate", key);
}

QString KuAppDelegate::localized(const char* key, int count) const {
    // The tables give each count its plural form with "%Ln", written as the user's locale writes
    // numbers; a key shown as itself has "%d".
    QString text = QCoreApplication::translate("KuAppDelegate", key, nullptr, count);
    return text.replace(QLatin1String("%d"), QLocale().toString(count));
}

QString KuAppDelegate::elevationFailureText(const KuElevationFailure& failure) {
    return kuElevationFailureText(failure);
}

const KuFeedBackManager& KuAppDelegate::feedBackManager() const {
    return settings_.feedBackManager ? *settings_.feedBackManager
                                     : KuFeedBackManager::sharedManager();
}
