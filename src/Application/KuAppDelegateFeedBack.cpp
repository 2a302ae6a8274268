// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The feedback window, the update check and the web links.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "Application/KuAppDelegate.h"
#include "Application/KuDesktop.h"
#include "Application/KuImages.h"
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

void KuAppDelegate::submitFeedBack() {
    QString mail = mailText->text();
    // Blanks alone are sent as they are; anything else must be an address, blanks included.
    if (!mail.isEmpty() && !mail.trimmed().isEmpty() && !isValidMail(mail)) {
        emailErrorTextField->setText(localized("Is not a valid email address"));
        return;
    }
    QString message = detailText->toPlainText();

    KuFeedBackInfo info;
    if (!mail.isEmpty()) info.mail = mail.toStdString();
    if (!message.isEmpty()) info.feedback = message.toStdString();
    if (scanResultDictionary_ && !scanResultDictionary_->empty())
        info.files = *scanResultDictionary_;

    feedBackSubmitButton->setEnabled(false);
    feedBackIndicator->show();
    feedBackManager().feedBackWithInfo(
        info, [this](const std::optional<KuFeedBackReply>&,
                     const std::optional<KuWebServiceError>& error, bool finished) {
            logExchange(finished, error);
            feedBackSubmitButton->setEnabled(true);
            feedBackIndicator->hide();
            feedBackWindow_->hide();
            // Delivered or not, the feedback was the last thing the user wanted to do.
            settings_.terminate();
        });
}

void KuAppDelegate::closeFeedBackWindow() {
    feedBackWindow_->hide();
    if (feedBackWindow_->windowModality() != Qt::NonModal) {
        feedBackWindow_->setWindowModality(Qt::NonModal);
        feedBackWindow_->setParent(nullptr, Qt::Window);
    }
}

void KuAppDelegate::versionCheck() {
    if (versionStatus_ > 2) {
        vistTolvanePageAction();
        return;
    }
    versionCheckButton->setEnabled(false);
    versionCheckIndicator->show();
    feedBackManager().versionCheckWithCompletionHandler(
        [this](const std::optional<KuFeedBackReply>& reply,
               const std::optional<KuWebServiceError>& error,
               bool finished) { finishVersionCheck(reply, error, finished); });
}

void KuAppDelegate::finishVersionCheck(const std::optional<KuFeedBackReply>& reply,
                                       const std::optional<KuWebServiceError>& error,
                                       bool finished) {
    logExchange(finished, error);
    std::string local = QCoreApplication::applicationVersion().toStdString();
    std::optional<std::string_view> published;
    if (reply && reply->version) published = *reply->version;
    KuVersionStatus status = versionCheckStatus(finished, local, published);
    versionStatus_ = static_cast<qint64>(status);
    versionCheckButton->setIcon(
        QIcon(KuImages::imageNamed(pictureOf(status), window_->devicePixelRatioF())));
    versionCheckButton->setEnabled(true);
    versionCheckIndicator->hide();
}

void KuAppDelegate::vistMainPageAction() { openOrShow(QUrl(localized(kHomePage))); }

void KuAppDelegate::vistTolvanePageAction() { openOrShow(QUrl(QString::fromLatin1(kProductPage))); }

void KuAppDelegate::openOrShow(const QUrl& url) {
    if (settings_.desktop->openUrl(url)) return;
    // No browser may run as root: the address is shown for the user to open.
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Web page"),
                        tr("Open this address in your web browser:") + "\n" + url.toString(),
                        QMessageBox::Ok, window_);
    box->setObjectName("addressFallbackBox");
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
