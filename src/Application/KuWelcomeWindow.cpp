// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuWelcomeWindow.h"

#include <ui_KuWelcomeWindow.h>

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
    const QString text = tr("Administrator rights were not granted: %1").arg(reason);
    ui_->refusalText->setText(text);
    // A screen reader announces a label by its name: the name is what it says.
    ui_->refusalText->setAccessibleName(text);
    ui_->refusalText->show();
    ui_->continueButton->setText(tr("&Try again"));
    ui_->continueButton->setAccessibleName(tr("Try again"));
    ui_->continueButton->setFocus();
}

QString KuWelcomeWindow::refusal() const {
    return ui_->refusalText->isHidden() ? QString() : ui_->refusalText->text();
}

void KuWelcomeWindow::reject() { emit quitRequested(); }
