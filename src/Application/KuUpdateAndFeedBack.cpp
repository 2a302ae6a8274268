// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuUpdateAndFeedBack.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "Application/KuDesktop.h"
#include "Application/KuStringTable.h"
#include "Application/KuWebWords.h"
#include "Application/windows/KuFeedBackWindow.h"
#include "Application/windows/KuMainWindow.h"
#include "FeedBack/KuVersionCheck.h"
#include "Platform/DiagnosticLog.h"

namespace {

// The whole text must match, as an address test of the form "name@host.tld" does.
bool isValidMail(const QString& mail) {
    static const QRegularExpression address(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return address.match(mail).hasMatch();
}

std::string describe(const std::optional<KuWebServiceError>& error) {
    if (!error) return "(null)";
    return "Error Domain=" + error->domain + " Code=" + std::to_string(error->code) + " \"" +
           error->description + "\"";
}

void logExchange(bool finished, const std::optional<KuWebServiceError>& error) {
    Platform::DiagnosticLog::write("finished:" + std::to_string(finished ? 1 : 0) +
                                   " error:" + describe(error));
}

void logRefusal(const KuFeedBackVerdict& verdict) {
    Platform::DiagnosticLog::write("feedback not taken: HTTP " +
                                   std::to_string(verdict.httpStatus) +
                                   " msg:" + verdict.message.value_or("(none)"));
}

const char* pictureOf(KuVersionStatus status) {
    switch (status) {
        case KuVersionStatus::Newer:
            return "checkUpdateDown";
        case KuVersionStatus::Failed:
            return "checkUpdateFail";
        case KuVersionStatus::Latest:
            break;
    }
    return "checkUpdateLatest";
}

}  // namespace

KuUpdateAndFeedBack::KuUpdateAndFeedBack(KuMainWindow& mainWindow, KuFeedBackWindow& feedBackWindow,
                                         Services services)
    : mainWindow_(mainWindow), feedBackWindow_(feedBackWindow), services_(std::move(services)) {}

const KuFeedBackManager& KuUpdateAndFeedBack::feedBackManager() const {
    return services_.feedBackManager ? *services_.feedBackManager
                                     : KuFeedBackManager::sharedManager();
}

void KuUpdateAndFeedBack::offerFeedBackSheet() {
    feedBackWindow_.setParent(&mainWindow_, Qt::Sheet | Qt::Dialog);
    feedBackWindow_.setWindowModality(Qt::WindowModal);
    feedBackWindow_.show();
}

void KuUpdateAndFeedBack::offerFeedBackAtQuit() {
    mainWindow_.hide();
    // Floats above ordinary windows, as a status window does.
    feedBackWindow_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (QScreen* screen = mainWindow_.screen()) {
        QRect frame = feedBackWindow_.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        feedBackWindow_.move(frame.topLeft());
    }
    feedBackWindow_.show();
    feedBackWindow_.raise();
    feedBackWindow_.activateWindow();
    feedBackAtQuit_ = true;
}

void KuUpdateAndFeedBack::submitFeedBack() {
    QString mail = feedBackWindow_.mail();
    // Blanks alone are sent as they are; anything else must be an address, blanks included.
    if (!mail.isEmpty() && !mail.trimmed().isEmpty() && !isValidMail(mail)) {
        feedBackWindow_.setMailError(stringTableText("Is not a valid email address"));
        return;
    }
    QString message = feedBackWindow_.message();

    KuFeedBackInfo info;
    if (!mail.isEmpty()) info.mail = mail.toStdString();
    if (!message.isEmpty()) info.feedback = message.toStdString();
    const std::optional<ScanResult>& found = services_.foundThreats();
    if (found && !found->empty()) info.files = *found;

    feedBackWindow_.setMailError(QString());
    feedBackWindow_.setSending(true);
    feedBackManager().sendFeedBack(
        info, [this](const std::optional<KuWebServiceError>& error,
                     const KuFeedBackVerdict& verdict) { finishFeedBack(error, verdict); });
}

void KuUpdateAndFeedBack::finishFeedBack(const std::optional<KuWebServiceError>& error,
                                         const KuFeedBackVerdict& verdict) {
    logExchange(!error, error);
    feedBackWindow_.setSending(false);
    if (error || !verdict.accepted()) {
        if (!error) logRefusal(verdict);
        // What was typed stays, to try again or to leave.
        feedBackWindow_.showSendFailure(
            error ? kuWebErrorText(error) : kuFeedBackRefusalText(verdict), feedBackAtQuit_);
        return;
    }
    feedBackWindow_.hide();
    // Sent: the user is thanked, and the feedback was the last thing they wanted to do.
    auto* thanks = new QMessageBox(QMessageBox::Information, tr("Feedback sent"),
                                   tr("Thank you: your feedback was sent."), QMessageBox::Ok);
    thanks->setObjectName("feedBackThanksBox");
    thanks->setAttribute(Qt::WA_DeleteOnClose);
    thanks->setAccessibleName(tr("Feedback sent"));
    thanks->button(QMessageBox::Ok)->setText(tr("OK"));
    connect(thanks, &QMessageBox::finished, this, [this] { services_.terminate(); });
    thanks->open();
}

void KuUpdateAndFeedBack::closeFeedBackWindow() {
    feedBackWindow_.hide();
    if (feedBackWindow_.windowModality() != Qt::NonModal) {
        // A sheet over the main window just closes.
        feedBackWindow_.setWindowModality(Qt::NonModal);
        feedBackWindow_.setParent(nullptr, Qt::Window);
        return;
    }
    // Offered at quit: the user asked to quit, and no process stays without a window.
    if (feedBackAtQuit_) services_.terminate();
}

void KuUpdateAndFeedBack::versionCheck() {
    if (versionStatus_ > 2) {
        vistTolvanePageAction();
        return;
    }
    mainWindow_.showCheckingForUpdates(tr("Checking for updates…"));
    feedBackManager().versionCheckWithCompletionHandler(
        [this](const std::optional<KuFeedBackReply>& reply,
               const std::optional<KuWebServiceError>& error,
               bool finished) { finishVersionCheck(reply, error, finished); });
}

void KuUpdateAndFeedBack::finishVersionCheck(const std::optional<KuFeedBackReply>& reply,
                                             const std::optional<KuWebServiceError>& error,
                                             bool finished) {
    logExchange(finished, error);
    std::string local = QCoreApplication::applicationVersion().toStdString();
    std::optional<std::string_view> published;
    if (reply && reply->version) published = *reply->version;
    KuVersionStatus status = versionCheckStatus(finished, local, published);
    versionStatus_ = static_cast<qint64>(status);
    mainWindow_.showUpdateCheckEnded(pictureOf(status));
    QString version = published ? QString::fromStdString(std::string(*published)) : QString();
    QString reason = finished ? tr("the answer named no version") : kuWebErrorText(error);
    showVersionStatus(status, version, reason);
}

void KuUpdateAndFeedBack::showVersionStatus(KuVersionStatus status, const QString& published,
                                            const QString& reason) {
    QString text;
    switch (status) {
        case KuVersionStatus::Latest:
            text =
                tr("You have the latest version (%1)").arg(QCoreApplication::applicationVersion());
            break;
        case KuVersionStatus::Newer:
            text = tr("Version %1 is available").arg(published);
            // The same button now fetches it, and says so.
            mainWindow_.offerDownload(tr("Do&wnload"), tr("Download"),
                                      tr("Opens the product page to download the new version"));
            break;
        case KuVersionStatus::Failed:
            text = tr("Could not check for updates: %1").arg(reason);
            break;
    }
    mainWindow_.sayUpdateStatus(text);
}

void KuUpdateAndFeedBack::vistMainPageAction() { openOrShow(QUrl(stringTableText(kHomePage))); }

void KuUpdateAndFeedBack::vistTolvanePageAction() {
    openOrShow(QUrl(QString::fromLatin1(kProductPage)));
}

void KuUpdateAndFeedBack::openOrShow(const QUrl& url) {
    if (services_.desktop->openUrl(url)) return;
    // No browser may run as root: the address is shown for the user to open.
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Web page"),
                        tr("Open this address in your web browser:") + "\n" + url.toString(),
                        QMessageBox::Ok, &mainWindow_);
    box->setObjectName("addressFallbackBox");
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->button(QMessageBox::Ok)->setText(tr("OK"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
