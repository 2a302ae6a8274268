// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/windows/KuMainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

#include <ui_KuMainWindow.h>
#include "Application/widgets/KuFocusRingStyle.h"
#include "Application/widgets/KuPathCellDelegate.h"
#include "Application/widgets/KuSpokenText.h"
#include "Application/windows/KuAccountModel.h"
#include "Application/windows/KuImages.h"
#include "Application/windows/KuProblemPlace.h"

KuMainWindow::KuMainWindow(QWidget* parent)
    : KuBrenloCustomWindow(parent), ui_(std::make_unique<Ui::KuMainWindow>()) {
    ui_->setupUi(this);
    // The form's content view becomes the custom window's, below its title strip. It grows with
    // the window, and what grows in it are the lists of results.
    setContentView(ui_->contentView);
    ui_->versionCheckIndicator->hide();
    ui_->versionStatusText->hide();
    ui_->undoView->hide();
    ui_->suspectView->hide();
    ui_->stopButton->hide();
    ui_->progressText->hide();
    ui_->footView->setMinimumHeight(ui_->bottomView->minimumHeight());
    // A frameless window is resized from its lower right corner.
    auto* grip = new QSizeGrip(ui_->footView);
    grip->setObjectName("sizeGrip");
    ui_->footLayout->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
    accountModel_ = new KuAccountModel(this);
    ui_->accountView->setModel(accountModel_);
    ui_->accountView->setItemDelegateForColumn(KuAccountModel::kFile,
                                               new KuPathCellDelegate(ui_->accountView));
    ui_->accountView->hide();
    connectControls();
}

KuMainWindow::~KuMainWindow() = default;

void KuMainWindow::connectControls() {
    connect(ui_->scanButton, &QPushButton::clicked, this, &KuMainWindow::scanRequested);
    connect(ui_->stopButton, &QPushButton::clicked, this, &KuMainWindow::stopRequested);
    // Escape stops a scan as the Stop button does, wherever the focus is in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (ui_->stopButton->isVisible() && ui_->stopButton->isEnabled()) emit stopRequested();
    });
    connect(ui_->targetChooser, &QComboBox::activated, this, &KuMainWindow::targetChosen);
    connect(ui_->removeButton, &QPushButton::clicked, this, &KuMainWindow::removeRequested);
    connect(ui_->restoreButton, &QPushButton::clicked, this, &KuMainWindow::restoreRequested);
    connect(ui_->showDetailButton, &QPushButton::clicked, this, &KuMainWindow::detailsRequested);
    connect(ui_->trojanOutlineView, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { emit threatChosen(index.row()); });
    connect(ui_->trojanOutlineView, &QTreeView::activated, this,
            [this](const QModelIndex& index) { emit threatChosen(index.row()); });
    connect(ui_->versionCheckButton, &QPushButton::clicked, this,
            &KuMainWindow::versionCheckRequested);
    connect(ui_->homePageButton, &QPushButton::clicked, this, &KuMainWindow::homePageRequested);
    connect(ui_->productPageButton, &QPushButton::clicked, this,
            &KuMainWindow::productPageRequested);
}

void KuMainWindow::styleButtons(KuFocusRingStyle& style) { style.applyToButtonsOf(this); }

void KuMainWindow::finishLoading() {
    ui_->trojanOutlineView->setSelectionMode(QAbstractItemView::NoSelection);
    // The window itself is see-through; its content view paints the picture.
    setAttribute(Qt::WA_TranslucentBackground);
    qreal ratio = devicePixelRatioF();
    ui_->contentView->setBgImage(KuImages::imageNamed("contentImage.png", ratio).toImage());
    ui_->headView->setBgImage(KuImages::imageNamed("headImage.png", ratio).toImage());
    ui_->headView->setKeepsLeftShape(true);
    tagline_ = ui_->subtitleLabel->text();
    // Scanning is what the main window is for.
    ui_->scanButton->setFocus();
}

QTreeView* KuMainWindow::threatView() const { return ui_->trojanOutlineView; }

void KuMainWindow::setThreatModel(QAbstractItemModel* model) {
    ui_->trojanOutlineView->setModel(model);
    ui_->trojanOutlineView->setColumnWidth(0, 300);
}

void KuMainWindow::setTargetChoice(int choice) { ui_->targetChooser->setCurrentIndex(choice); }

void KuMainWindow::setTargetChoiceEnabled(bool enabled) { ui_->targetChooser->setEnabled(enabled); }

void KuMainWindow::showTarget(const QString& title, const QString& lookingAt, const QString& note) {
    QLabel* header = ui_->subtitleLabel;
    setWindowTitle(title);
    if (!lookingAt.isEmpty()) {
        header->setText(
            header->fontMetrics().elidedText(lookingAt, Qt::ElideMiddle, header->width()));
        header->setToolTip(lookingAt);
        header->setAccessibleName(lookingAt);
    } else {
        header->setText(tagline_);
        header->setToolTip({});
        header->setAccessibleName({});
    }
    ui_->targetNote->setText(note);
    ui_->targetNote->setVisible(!note.isEmpty());
}

void KuMainWindow::showStart() {
    ui_->centerView->setCurrentWidget(ui_->statusPage);
    ui_->bottomView->setCurrentWidget(ui_->bottomStartView);
    ui_->bottomView->show();
    ui_->showDetailButton->hide();
    // The layout's own status picture, until the first scan replaces it.
    ui_->scanImageView->setPixmap(KuImages::imageNamed("scanStart.png", devicePixelRatioF()));
}

void KuMainWindow::showScanning() {
    ui_->scanButton->setEnabled(false);
    // The target stays the one being scanned until the scan ends.
    ui_->targetChooser->setEnabled(false);
    setScanPicture("scan.gif");
    setScanAnimation(true);
    ui_->showDetailButton->hide();
    ui_->bottomView->hide();
    // The scan image shows while scanning, also after a result that hid it.
    ui_->centerView->setCurrentWidget(ui_->statusPage);
    ui_->stopButton->setEnabled(true);
    ui_->stopButton->show();
    // The focus stays on a control that means something now: Stop, not the next in the chain.
    ui_->stopButton->setFocus();
}

void KuMainWindow::showProgress(const QString& text, const QString& place) {
    const QFontMetrics metrics = ui_->progressText->fontMetrics();
    // The label may not be laid out yet: the window's width bounds it, less its margins.
    const int room =
        std::max(width() - 4 * metrics.averageCharWidth(), metrics.averageCharWidth() * 40);
    ui_->progressText->setText(
        place.isEmpty() ? text : text + "\n" + metrics.elidedText(place, Qt::ElideMiddle, room));
    ui_->progressText->show();
}

void KuMainWindow::hideProgress() { ui_->progressText->hide(); }

void KuMainWindow::showThreatsFound() {
    ui_->centerView->setCurrentWidget(ui_->alertTrojanView);
    ui_->bottomView->setCurrentWidget(ui_->scanEndBottomView1);
    ui_->removeButton->setEnabled(true);
    setScanPicture("scanUnSafe.png");
}

void KuMainWindow::showCountMessage(const QString& message, int count) {
    QTextEdit* textView = ui_->textView;
    // As the message writes it: "1.234" in German.
    QString number = QLocale().toString(count);
    textView->setPlainText(message);
    // The verdict is what a screen reader says of the result.
    textView->setAccessibleName(message);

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

void KuMainWindow::showResultPanel() {
    ui_->centerView->setCurrentWidget(ui_->statusPage);
    ui_->bottomView->setCurrentWidget(ui_->scanEndBottimView2);
}

void KuMainWindow::showScanEnded(bool withDetails) {
    ui_->bottomView->show();
    setScanAnimation(false);
    ui_->stopButton->hide();
    ui_->showDetailButton->setVisible(withDetails);
    ui_->scanButton->setEnabled(true);
    focusNextAction();
}

void KuMainWindow::showRemoving() {
    ui_->scanButton->setEnabled(false);
    // One removal at a time: the button stays, greyed, until the account replaces its panel.
    ui_->removeButton->setEnabled(false);
    ui_->restoreButton->setEnabled(false);
    setScanAnimation(true);
}

void KuMainWindow::showCleanEnded() {
    setScanAnimation(false);
    ui_->scanButton->setEnabled(true);
    // The result panel takes the place of the panel the scan left.
    showResultPanel();
}

void KuMainWindow::showWorkerLost(const QString& text) {
    showCleanEnded();
    ui_->bottomView->show();
    ui_->stopButton->hide();
    showQuarantine(QString(), false);
    showResult("scanUnSafe.png", text);
    ui_->scanButton->setEnabled(false);
    ui_->showDetailButton->hide();
}

void KuMainWindow::showResult(const QString& picture, const QString& text) {
    setScanPicture(picture);
    kuSay(ui_->resultText, text);
    // Said at once to whoever listens, and the keyboard goes to what can be done next.
    QAccessibleEvent said(ui_->resultText, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&said);
    focusNextAction();
}

void KuMainWindow::showQuarantine(const QString& text, bool undoable) {
    kuSay(ui_->quarantineText, undoable ? text : QString());
    ui_->undoView->setVisible(undoable);
    ui_->restoreButton->setEnabled(true);
}

void KuMainWindow::showRestoring() {
    ui_->restoreButton->setEnabled(false);
    ui_->scanButton->setEnabled(false);
}

void KuMainWindow::showRestoreEnded(const QString& quarantineText) {
    ui_->scanButton->setEnabled(true);
    // The entry is marked restored: a second restore would refuse every file.
    ui_->undoView->hide();
    kuSay(ui_->quarantineText, quarantineText);
}

void KuMainWindow::showProblemFrame(const QString& title, const QString& nextStep, Tone tone) {
    kuSay(ui_->problemTitle, title);
    // A warning in the warning colour; an account of work done in the window's own.
    ui_->problemTitle->setStyleSheet(tone == Tone::Warning
                                         ? "font-size: 12pt; font-weight: 600; color: #7a3b00;"
                                         : "font-size: 12pt; font-weight: 600; color: #0f4c5c;");
    kuSay(ui_->nextStepText, nextStep);
    // The list or the table takes the place of the status picture.
    ui_->centerView->setCurrentWidget(ui_->problemView);
}

void KuMainWindow::showProblems(const QString& title, const std::vector<KuProblemPlace>& places,
                                const QString& nextStep, Tone tone) {
    QListWidget* problemList = ui_->problemList;
    // The list is called by the words above it.
    problemList->setAccessibleName(title.section('\n', -1));
    fillPlaces(problemList, places);
    problemList->setVisible(!places.empty());
    ui_->accountView->hide();
    showProblemFrame(title, nextStep, tone);
}

void KuMainWindow::showAccount(const QString& title, std::vector<KuAccountRow> rows,
                               const QString& nextStep, Tone tone) {
    QTreeView* table = ui_->accountView;
    // The table is called by its title, read as one sentence.
    table->setAccessibleName(QString(title).replace('\n', ' '));
    accountModel_->setRows(std::move(rows));
    table->setVisible(accountModel_->rowCount() > 0);
    ui_->problemList->hide();
    showProblemFrame(title, nextStep, tone);
    fitAccountColumns();
}

void KuMainWindow::fitAccountColumns() {
    QTreeView* table = ui_->accountView;
    QHeaderView* header = table->header();
    // Threat and outcome are short words; the file and the reason share what is left, and the
    // reason's column shows only where a row has one.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(KuAccountModel::kThreat, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(KuAccountModel::kFile, QHeaderView::Stretch);
    header->setSectionResizeMode(KuAccountModel::kOutcome, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(KuAccountModel::kWhy, QHeaderView::Stretch);
    table->setColumnHidden(KuAccountModel::kWhy, !accountModel_->saysWhy());
}

void KuMainWindow::showSuspects(const QString& title, const std::vector<KuProblemPlace>& places,
                                const QString& nextStep) {
    ui_->suspectView->setVisible(!places.empty());
    kuSay(ui_->suspectTitle, places.empty() ? QString() : title);
    kuSay(ui_->suspectNextStep, places.empty() ? QString() : nextStep);
    fillPlaces(ui_->suspectList, places);
    ui_->suspectList->setAccessibleName(title);
}

void KuMainWindow::fillPlaces(QListWidget* list, const std::vector<KuProblemPlace>& places) {
    list->clear();
    // Each place on a line of its own with its reason below it; long texts wrap, nothing hides.
    list->setWordWrap(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& place : places) {
        list->addItem(place.reason.isEmpty() ? place.path : place.path + "\n    " + place.reason);
    }
}

void KuMainWindow::hideProblems() {
    if (ui_->centerView->currentWidget() == ui_->problemView) {
        ui_->centerView->setCurrentWidget(ui_->statusPage);
    }
}

void KuMainWindow::focusNextAction() {
    // The first thing a person can do now, in the order the foot of the window reads. Restore is
    // never given the keyboard by itself: the undo row stays after a removal and across scans,
    // and a stray Enter must not undo a removal.
    for (QWidget* next : std::initializer_list<QWidget*>{ui_->removeButton, ui_->showDetailButton,
                                                         ui_->scanButton}) {
        if (next->isVisibleTo(this) && next->isEnabled()) {
            next->setFocus();
            return;
        }
    }
}

void KuMainWindow::showCheckingForUpdates(const QString& text) {
    ui_->versionCheckButton->setEnabled(false);
    ui_->versionCheckIndicator->show();
    kuSay(ui_->versionStatusText, text);
}

void KuMainWindow::showUpdateCheckEnded(const QString& picture) {
    ui_->versionCheckButton->setIcon(QIcon(KuImages::imageNamed(picture, devicePixelRatioF())));
    ui_->versionCheckButton->setEnabled(true);
    ui_->versionCheckIndicator->hide();
}

void KuMainWindow::offerDownload(const QString& text, const QString& accessibleName,
                                 const QString& description) {
    ui_->versionCheckButton->setText(text);
    ui_->versionCheckButton->setAccessibleName(accessibleName);
    ui_->versionCheckButton->setAccessibleDescription(description);
}

void KuMainWindow::sayUpdateStatus(const QString& text) {
    QLabel* status = ui_->versionStatusText;
    kuSay(status, text);
    status->setToolTip(text);
    // The whole outcome shows, wrapped, and the header grows to hold it.
    status->setMinimumHeight(status->heightForWidth(std::max(status->width(), 200)));
}

void KuMainWindow::closeEvent(QCloseEvent* event) {
    // The owner decides: quitting may first offer the feedback window.
    event->ignore();
    emit closeRequested();
}

void KuMainWindow::setScanPicture(const QString& name) {
    if (name.endsWith(QLatin1String(".gif"))) {
        if (!scanMovie_) scanMovie_ = KuImages::movieNamed(name, devicePixelRatioF(), this);
        ui_->scanImageView->setMovie(scanMovie_);
        return;
    }
    ui_->scanImageView->setPixmap(KuImages::imageNamed(name, devicePixelRatioF()));
}

void KuMainWindow::setScanAnimation(bool on) {
    if (!scanMovie_) return;
    if (on) {
        scanMovie_->start();
    } else {
        scanMovie_->stop();
    }
}
