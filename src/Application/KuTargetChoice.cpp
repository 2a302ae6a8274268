// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuTargetChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <variant>

#include "Application/KuSessionService.h"
#include "Application/windows/KuMainWindow.h"
#include "Application/windows/KuProblemPlace.h"

namespace {

std::vector<KuProblemPlace> placesSaying(const std::vector<std::string>& texts) {
    std::vector<KuProblemPlace> places;
    for (const auto& text : texts) places.push_back({QString::fromStdString(text), {}});
    return places;
}

}  // namespace

KuTargetChoice::KuTargetChoice(KuMainWindow& mainWindow,
                               std::function<std::optional<QString>()> chooseFolder)
    : mainWindow_(mainWindow), chooseFolder_(std::move(chooseFolder)) {
    if (!chooseFolder_) chooseFolder_ = [this] { return askForFolder(); };
}

void KuTargetChoice::useSession(KuSessionService* service) {
    service_ = service;
    askedTargets_.clear();
    if (service_) askTarget(std::nullopt);
}

void KuTargetChoice::chooseTarget(int choice, bool busy) {
    if (busy || !service_) {
        mainWindow_.setTargetChoice(targetChoice_);
        return;
    }
    if (choice == kThisComputer) {
        if (targetChoice_ != kThisComputer) askTarget(std::nullopt);
        return;
    }
    std::optional<QString> folder = chooseFolder_();
    if (!folder || folder->isEmpty()) {
        // Cancelled: the chooser shows the target that is kept.
        mainWindow_.setTargetChoice(targetChoice_);
        return;
    }
    // Checked by the session that will scan it (as root, in the worker), as a root given on the
    // command line is, with every user's home on it.
    askTarget(*folder);
}

std::optional<QString> KuTargetChoice::askForFolder() const {
    // Qt's own dialog: the privileged instance runs no desktop program as root. Links are shown
    // as links; the resolver decides what the chosen path is.
    QString folder = QFileDialog::getExistingDirectory(
        &mainWindow_, tr("Choose a Mac disk or folder"), QDir::rootPath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
            QFileDialog::DontResolveSymlinks);
    // Without a window manager nothing gives the keyboard back to the window the dialog left.
    mainWindow_.activateWindow();
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

void KuTargetChoice::askTarget(const std::optional<QString>& folder) {
    askedTargets_.push_back(folder);
    service_->chooseTarget(folder ? std::optional(folder->toStdString()) : std::nullopt);
}

void KuTargetChoice::targetChosen(const Session::Target& target,
                                  const std::vector<std::string>& warnings) {
    const bool askedForFolder = !askedTargets_.empty() && askedTargets_.front().has_value();
    if (!askedTargets_.empty()) askedTargets_.pop_front();
    const std::optional<QString> folder =
        askedForFolder ? std::optional<QString>(QString::fromStdString(target.root)) : std::nullopt;
    useTarget(target, folder);
    if (!warnings.empty()) {
        mainWindow_.showProblems(tr("Check this folder before you trust the result:"),
                                 placesSaying(warnings));
    }
}

void KuTargetChoice::targetRefused(const QString& reason) {
    if (!askedTargets_.empty()) askedTargets_.pop_front();
    // Refused: the chooser shows the target that is kept.
    mainWindow_.setTargetChoice(targetChoice_);
    showRefusedFolder(reason);
}

void KuTargetChoice::showRefusedFolder(const QString& reason) {
    // A box of its own: what the window shows of the target it keeps stays as it was.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("This folder cannot be scanned"),
                                tr("This folder cannot be scanned: %1").arg(reason),
                                QMessageBox::Ok, &mainWindow_);
    box->setObjectName("targetRefusedBox");
    box->setAccessibleName(tr("This folder cannot be scanned"));
    box->setInformativeText(
        targetChoice_ == kMacDisk
            ? tr("DeziZavure still looks at %1.").arg(QString::fromStdString(target().root))
            : tr("DeziZavure still looks at this computer."));
    box->button(QMessageBox::Ok)->setText(tr("OK"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void KuTargetChoice::useTarget(const Session::Target& target,
                               const std::optional<QString>& chosenFolder) {
    target_ = target;
    targetChoice_ = chosenFolder ? kMacDisk : kThisComputer;
    mainWindow_.setTargetChoice(targetChoice_);
    showTarget(chosenFolder);
    emit targetInUse(target);
}

void KuTargetChoice::showTarget(const std::optional<QString>& chosenFolder) {
    // The pairing of the session layer decides: a disk mounted here has no launchd of its own.
    const bool unloads = target().launchctl.has_value();
    mainWindow_.showTarget(
        chosenFolder ? tr("DeziZavure \u2014 %1").arg(*chosenFolder) : tr("DeziZavure"),
        chosenFolder ? tr("Looking at %1").arg(*chosenFolder) : QString(),
        unloads        ? QString()
        : chosenFolder ? tr("This disk's services are not running here: nothing is unloaded")
                       : tr("This system runs no launchd: there are no services to stop"));
}
