// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

#include "FeedBack/KuWebService/KuWebServiceError.h"

class KuWebService;

// The step reports of the asynchronous mode. Every operation is optional: one left empty is one
// the delegate does not answer, and the service does not call it.
struct KuWebServiceDelegate {
    // The server's response has arrived.
    std::function<void(KuWebService& service)> webServiceBegin;
    // The exchange failed, or no request was built.
    std::function<void(KuWebService& service, const KuWebServiceError& error)> webServiceFail;
    // The exchange finished; `data` is the whole body received.
    std::function<void(KuWebService& service, const std::string& data)> webServiceFinish;
};
