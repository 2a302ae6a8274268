// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebClient.h"

#include <utility>

#include "FeedBack/KuServiceBase.h"
#include "Platform/BlockingHttp.h"

KuWebClient::KuWebClient(Settings settings) : settings_(std::move(settings)) {}

KuWebOutcome KuWebClient::versionCheck() const {
    KuWebOutcome outcome;
    if (kuServiceBaseProblem(settings_.serviceBase)) {
        outcome.error = KuWebServiceError::requestNotCreated();
        return outcome;
    }
    Platform::HttpRequest request;
    request.url = kuServiceEndpoint(settings_.serviceBase, kVersionPath);
    request.timeout = settings_.timeout;
    Platform::HttpExchange exchange = Platform::sendBlocking(request);
    if (exchange.error) {
        outcome.error = KuWebServiceError::fromNetwork(*exchange.error);
        return outcome;
    }
    outcome.finished = true;
    outcome.reply = KuFeedBackReply::fromXML(exchange.body);
    return outcome;
}
