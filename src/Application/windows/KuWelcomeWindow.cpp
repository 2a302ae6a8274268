// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/windows/KuWelcomeWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <ui_KuWelcomeWindow.h>
#include "Application/widgets/KuSpokenText.h"

KuWelcomeWindow::KuWelcomeWindow(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::KuWelcomeWindow>()) {
    ui_->setupUi(this);
    ui_->refusalText->hide();
    connect(ui_->continueButton, &QPushButton::clicked, this, &KuWelcomeWindow::continueRequested);
    connect(ui_->quitButton, &QPushButton::clicked, this, &KuWelcomeWindow::quitRequested);
    ui_->continueButton->setFocus();
}

KuWelcomeWindow::~KuWelcomeWindow() = default;

void KuWelcomeWindow::showRefusal(const QString& reason) {
    const QString sentence = tr("Administrator rights were not granted: %1").arg(reason);
    kuSay(ui_->refusalText, sentence);
    // A screen reader reads a window's description when the window comes back.
    setAccessibleDescription(sentence);
    ui_->continueButton->setText(tr("&Try again"));
    ui_->continueButton->setAccessibleName(tr("Try again"));
    ui_->continueButton->setFocus();
}

void KuWelcomeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the window is up and asked to be active.
    QTimer::singleShot(0, this, &KuWelcomeWindow::reclaimActivation);
}

void KuWelcomeWindow::reclaimActivation() {
    // Hidden while polkit asked, the window stopped being Qt's active window; the window system
    // kept the keyboard on it throughout, so it sends no activation that would bring it back, and
    // nothing would have the focus: keys and a screen reader would find no control.
    if (!isVisible() || isActiveWindow() || QGuiApplication::focusWindow() != windowHandle()) {
        return;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(this);
    QT_WARNING_POP
}

QString KuWelcomeWindow::refusal() const { return kuSaid(ui_->refusalText); }

void KuWelcomeWindow::reject() { emit quitRequested(); }
