// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The warranty fetch, in a file of its own: it alone needs the HTTP exchange, so a program that
// reads the machine facts and never fetches links no network library.

#include <mutex>

#include "Platform/BlockingHttp.h"
#include "statutil/src/KuLogUtil.h"
#include "statutil/src/KuSystemInfo.h"
#include "statutil/src/KuUtf8.h"
#include "statutil/src/KuWarrantyReply.h"

namespace {

constexpr std::chrono::milliseconds kWarrantyTimeout{20000};

}  // namespace

bool KuSystemInfo::RetrieveProductInformation() {
    Fields current = snapshot();
    if (!current.serialNum) return false;
    if (current.prodDescr && current.purchCountry && current.covEndData) return true;

    Platform::HttpRequest request;
    request.url =
        warrantyCheckAddress(settings_.warrantyScheme, settings_.warrantyHost, *current.serialNum);
    request.timeout = kWarrantyTimeout;
    Platform::HttpExchange exchange = Platform::sendBlocking(request);
    if (!exchange.body) {
        KuLog(0, "[%s] read url data fail", "-[KuSystemInfo RetrieveProductInformation]");
        return false;
    }
    auto text = utf8TextUpToZero(*exchange.body);

    std::lock_guard lock(mutex_);
    KuWarrantyReply reply{fields_.prodDescr, fields_.purchCountry, fields_.covEndData};
    if (text) reply.takeValuesFrom(*text);
    bool complete = reply.complete();
    fields_.prodDescr = std::move(reply.prodDescr);
    fields_.purchCountry = std::move(reply.purchCountry);
    fields_.covEndData = std::move(reply.covEndData);
    return complete;
}
