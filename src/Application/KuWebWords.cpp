// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuWebWords.h"

#include <QCoreApplication>

#include <string_view>

namespace {

QString words(const char* text) { return QCoreApplication::translate("KuWebWords", text); }

// libcurl's result codes, as a person at the window meets them.
QString networkText(long code) {
    switch (code) {
        case 1:  // an address of another scheme, a redirection to one included
        case 3:  // a malformed address
            return words("the service's address cannot be used");
        case 5:
            return words("the proxy's address could not be found: check the network settings");
        case 6:
            return words("the service's address could not be found: check the internet connection");
        case 7:
            return words("the service could not be reached: check the internet connection");
        case 28:
            return words("the service did not answer in time: try again later");
        case 35:
        case 51:
        case 53:
        case 54:
        case 58:
        case 59:
        case 60:
        case 77:
        case 80:
        case 83:
        case 90:
        case 91:
            return words("no secure connection to the service could be made");
        case 47:
            return words("the service passed the request on too many times");
        case 52:
            return words("the service closed the connection without an answer: try again later");
        case 18:
        case 55:
        case 56:
            return words("the connection broke off before the answer was complete: try again");
        case 8:
        case 16:
        case 61:
        case 92:
            return words("the service's answer could not be understood");
        case 63:
            return words("the service's answer was far longer than any it gives");
        case 42:
            return words("the request was stopped");
        case 27:
            return words("the request could not be made: the computer is short of memory");
        default:
            return words("the connection to the service failed (error %1)").arg(code);
    }
}

}  // namespace

QString kuWebErrorText(const std::optional<KuWebServiceError>& error) {
    if (!error) return words("no answer came");
    if (error->domain == kKuNetworkErrorDomain) return networkText(error->code);
    switch (error->code) {
        case kKuUrlMissingCode:
        case kKuRequestNotCreatedCode:
            return words("the service's address cannot be used");
        case kKuNotEncryptedCode:
            return words("the service's address is not encrypted (https), so nothing was sent");
        case kKuWebModuleMissingCode:
            return words("the web part of DeziZavure could not be loaded");
        default:
            return words("the service refused the request (error %1)").arg(error->code);
    }
}

QString kuFeedBackRefusalText(const KuFeedBackVerdict& verdict) {
    using Outcome = KuFeedBackVerdict::Outcome;
    // The service's words are shown as it gave them, but never at any length.
    constexpr int kLongestMessage = 200;
    const QString said =
        verdict.message
            ? QString::fromStdString(*verdict.message).simplified().left(kLongestMessage)
            : QString();
    switch (verdict.outcome) {
        case Outcome::Accepted:
            return {};
        case Outcome::HttpError:
            if (!said.isEmpty()) {
                return words("the service answered with an error (HTTP %1): %2")
                    .arg(verdict.httpStatus)
                    .arg(said);
            }
            return words("the service answered with an error (HTTP %1)").arg(verdict.httpStatus);
        case Outcome::Declined:
            if (!said.isEmpty()) return words("the service did not take it: %1").arg(said);
            return words("the service did not take it");
        case Outcome::NoReply:
            break;
    }
    return words("the service's answer could not be read, so it is not known to have arrived");
}
