// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuAppDelegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QTreeView>

#include <ui_KuDetailWindow.h>
#include <ui_KuFeedBackWindow.h>
#include <ui_KuMainWindow.h>
#include <ui_KuWelcomeWindow.h>
#include "Application/KuAwakeFromNib.h"
#include "Application/KuBrenloCustomWindow.h"
#include "Application/KuHomeBackgroundView.h"
#include "Application/KuImageTextCell.h"
#include "Application/KuImageTextCellDelegate.h"
#include "Application/KuImages.h"
#include "Application/KuOutlineModel.h"
#include "Application/KuUserDesktop.h"
#include "Helps/KuHelps.h"

namespace {

// The keys of the string table that the controller looks up by their English text; listed here
// so the translation tools find them.
[[maybe_unused]] constexpr const char* kStringTableKeys[] = {
    QT_TRANSLATE_NOOP("KuAppDelegate", "Found %d files were infected"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "No torjan"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "clean End"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "Infection of %d files"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "Is not a valid email address"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "http://www.tolvane.com/"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "Scan incomplete"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "%d places could not be examined"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "%d files could not be removed"),
    QT_TRANSLATE_NOOP("KuAppDelegate", "These files are still there:"),
};

}  // namespace

KuAppDelegate::KuAppDelegate() : KuAppDelegate(Settings{}) {}

// The pictures live in this static library; the linker keeps them only when asked by name.
static void loadPictures() { Q_INIT_RESOURCE(resources); }

KuAppDelegate::KuAppDelegate(Settings settings) : settings_(std::move(settings)) {
    loadPictures();
    if (!settings_.target) settings_.target = Session::Target::runningSystem();
    if (!settings_.desktop) settings_.desktop = std::make_shared<KuUserDesktop>();
    if (!settings_.terminate) settings_.terminate = [] { QCoreApplication::quit(); };
    if (!settings_.isPrivileged) settings_.isPrivileged = &KuHelps::checkRunWithRoot;
    loadLayout();
}

KuAppDelegate::~KuAppDelegate() { stopWork(); }

void KuAppDelegate::loadLayout() {
    mainForm_ = std::make_unique<Ui::KuMainWindow>();
    welcomeForm_ = std::make_unique<Ui::KuWelcomeWindow>();
    feedBackForm_ = std::make_unique<Ui::KuFeedBackWindow>();
    detailForm_ = std::make_unique<Ui::KuDetailWindow>();
    auto mainWindow = std::make_unique<KuBrenloCustomWindow>();
    welcomeWindowOwner_ = std::make_unique<QWidget>();
    feedBackWindowOwner_ = std::make_unique<QWidget>();
    detachedPanels_ = std::make_unique<QWidget>();
    mainForm_->setupUi(mainWindow.get());
    // The form's content view becomes the custom window's, below its title strip; the panels
    // inside keep the places the form gives them.
    mainForm_->contentView->setFixedSize(mainForm_->contentView->size());
    mainWindow->setContentView(mainForm_->contentView);
    mainWindowOwner_ = std::move(mainWindow);
    welcomeForm_->setupUi(welcomeWindowOwner_.get());
    feedBackForm_->setupUi(feedBackWindowOwner_.get());
    // The detail sheet belongs to the main window, so it opens over it.
    detailWindow_ = new QDialog(mainWindowOwner_.get());
    detailForm_->setupUi(detailWindow_);

    window_ = mainWindowOwner_.get();
    welcomeWindow_ = welcomeWindowOwner_.get();
    feedBackWindow_ = feedBackWindowOwner_.get();
    scanImageView = mainForm_->scanImageView;
    scanButton = mainForm_->scanButton;
    showDetailButton = mainForm_->showDetailButton;
    detailOutlineView = detailForm_->detailOutlineView;
    trojanOutlineView = mainForm_->trojanOutlineView;
    textView = mainForm_->textView;
    bottomStartView = mainForm_->bottomStartView;
    bottomView = mainForm_->bottomView;
    scanEndBottomView1 = mainForm_->scanEndBottomView1;
    scanEndBottimView2 = mainForm_->scanEndBottimView2;
    alertTrojanView = mainForm_->alertTrojanView;
    headView = mainForm_->headView;
    mailText = feedBackForm_->mailText;
    detailText = feedBackForm_->detailText;
    emailErrorTextField = feedBackForm_->emailErrorTextField;
    versionCheckButton = mainForm_->versionCheckButton;
    feedBackSubmitButton = feedBackForm_->feedBackSubmitButton;
    versionCheckIndicator = mainForm_->versionCheckIndicator;
    feedBackIndicator = feedBackForm_->feedBackIndicator;
    resultText = mainForm_->resultText;
    problemView = mainForm_->problemView;
    problemTitle = mainForm_->problemTitle;
    problemList = mainForm_->problemList;

    // Panels that no view holds yet wait outside the window, as they do after a detach.
    for (QWidget* panel :
         {bottomStartView, scanEndBottomView1, scanEndBottimView2, alertTrojanView, problemView}) {
        detach(panel);
    }
    versionCheckIndicator->hide();
    feedBackIndicator->hide();
    createOutlineModels();
    bindActions();
}

void KuAppDelegate::createOutlineModels() {
    trojanModel_ = new KuOutlineModel(trojanOutlineView, *this, trojanOutlineView);
    trojanNameColumn = trojanModel_->addColumn(tr("Threat"));
    trojanFileColumn = trojanModel_->addColumn(tr("Files"));
    trojanOutlineView->setModel(trojanModel_);
    trojanOutlineView->setColumnWidth(0, 300);

    detailModel_ = new KuOutlineModel(detailOutlineView, *this, detailOutlineView);
    fileNameColumn = detailModel_->addColumn(tr("File"), /*drawsWithImageTextCell=*/true);
    fileSizeColumn = detailModel_->addColumn(tr("Size"));
    detailOutlineView->setModel(detailModel_);
    detailOutlineView->setColumnWidth(0, 340);
    detailOutlineView->setIconSize(QSize(KuTrojanItem::kIconSize, KuTrojanItem::kIconSize));

    // File names are drawn by image-and-text cells; the display hook's image and inset reach
    // each row's cell through the model.
    auto* cells = new KuImageTextCellDelegate(detailOutlineView);
    detailOutlineView->setItemDelegateForColumn(0, cells);
    cells->setWillDisplayCell([](KuImageTextCell& cell, const QModelIndex& index) {
        cell.setIsOffsetX(index.data(KuOutlineModel::kIsOffsetXRole).toBool());
        QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        cell.setImage(icon.isNull() ? QImage() : icon.pixmap(KuTrojanItem::kIconSize).toImage());
    });
}

void KuAppDelegate::bindActions() {
    connect(welcomeForm_->continueButton, &QPushButton::clicked, this,
            &KuAppDelegate::showMainWindow);
    connect(scanButton, &QPushButton::clicked, this, &KuAppDelegate::startScan);
    connect(mainForm_->removeButton, &QPushButton::clicked, this, &KuAppDelegate::removeFiles);
    connectWork();
    connect(showDetailButton, &QPushButton::clicked, this, &KuAppDelegate::showDetailWindow);
    connect(trojanOutlineView, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { outlineViewButtonAction(index.row()); });
    connect(trojanOutlineView, &QTreeView::activated, this,
            [this](const QModelIndex& index) { outlineViewButtonAction(index.row()); });
    connect(detailForm_->closeDetailButton, &QPushButton::clicked, this,
            &KuAppDelegate::closeDetailWindow);
    connect(detailForm_->showInFileManagerButton, &QPushButton::clicked, this,
            &KuAppDelegate::showFileInFinder);
    connect(feedBackSubmitButton, &QPushButton::clicked, this, &KuAppDelegate::submitFeedBack);
    connect(feedBackForm_->closeFeedBackButton, &QPushButton::clicked, this,
            &KuAppDelegate::closeFeedBackWindow);
    connect(versionCheckButton, &QPushButton::clicked, this, &KuAppDelegate::versionCheck);
    connect(mainForm_->homePageButton, &QPushButton::clicked, this,
            &KuAppDelegate::vistMainPageAction);
    connect(mainForm_->productPageButton, &QPushButton::clicked, this,
            &KuAppDelegate::vistTolvanePageAction);

    auto* quit = new QShortcut(QKeySequence::Quit, window_);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &KuAppDelegate::terminateApp);
    // The main window's close control quits through terminateApp, and closing the feedback
    // window tells the controller (its delegate) so.
    window_->installEventFilter(this);
}

void KuAppDelegate::awakeFromNib() {
    // The widgets of every form take their defaults first, as a loaded layout's do.
    for (QWidget* form :
         {window_, welcomeWindow_, feedBackWindow_, static_cast<QWidget*>(detailWindow_)}) {
        kuAwakeFromNib(form);
    }
    versionStatus_ = 0;
    session_.emplace(*settings_.target);
    trojanItemDict_.clear();
    showDetailButton->hide();
    trojanOutlineView->setSelectionMode(QAbstractItemView::NoSelection);
    attach(bottomStartView, bottomView);
    // The window itself is see-through; its content view paints the picture.
    window_->setAttribute(Qt::WA_TranslucentBackground);
    qreal ratio = window_->devicePixelRatioF();
    mainForm_->contentView->setBgImage(KuImages::imageNamed("contentImage.png", ratio).toImage());
    headView->setBgImage(KuImages::imageNamed("headImage.png", ratio).toImage());
    // The layout's own status picture, until the first scan replaces it.
    scanImageView->setPixmap(KuImages::imageNamed("scanStart.png", ratio));
    if (settings_.isPrivileged()) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    } else {
        welcomeWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
        welcomeWindow_->show();
    }
    feedBackWindow_->installEventFilter(this);
}

void KuAppDelegate::showMainWindow() {
    welcomeWindow_->hide();
    KuHelps::runWithRoot(settings_.authorization);
}

void KuAppDelegate::terminateApp() {
    stopWork();
    if (!existAnti_) {
        settings_.terminate();
        return;
    }
    window_->hide();
    // Floats above ordinary windows, as a status window does.
    feedBackWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (QScreen* screen = window_->screen()) {
        QRect frame = feedBackWindow_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        feedBackWindow_->move(frame.topLeft());
    }
    feedBackWindow_->show();
    feedBackWindow_->raise();
    feedBackWindow_->activateWindow();
    existAnti_ = false;
}

bool KuAppDelegate::applicationShouldHandleReopen() {
    QWidget* front = welcomeWindow_->isVisible() ? welcomeWindow_ : window_;
    front->show();
    front->raise();
    front->activateWindow();
    return true;
}

void KuAppDelegate::windowWillClose(QWidget* closing) {
    if (closing == feedBackWindow_) settings_.terminate();
}

bool KuAppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window_) {
        event->ignore();
        terminateApp();
        return true;
    }
    if (event->type() == QEvent::Close && watched == feedBackWindow_) {
        windowWillClose(feedBackWindow_);
    }
    return QObject::eventFilter(watched, event);
}

QString KuAppDelegate::localized(const char* key) const {
    return QCoreApplication::translate("KuAppDelegate", key);
}

const KuFeedBackManager& KuAppDelegate::feedBackManager() const {
    return settings_.feedBackManager ? *settings_.feedBackManager
                                     : KuFeedBackManager::sharedManager();
}
