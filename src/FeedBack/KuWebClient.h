// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "FeedBack/KuFeedBackReply.h"
#include "FeedBack/KuWebService/KuWebServiceError.h"

// The outcome of one exchange with the maker's web service: the reply (absent on failure, or
// when the data was not UTF-8), the error (absent when a reply came) and whether a reply came.
struct KuWebOutcome {
    std::optional<KuFeedBackReply> reply;
    std::optional<KuWebServiceError> error;
    bool finished = false;
};

// The maker's web service without Qt and without threads: each call blocks until its exchange
// has ended. The command line uses it as it is; the desktop app's KuFeedBackManager runs its
// exchanges on its own queues and hands the results to the window.
class KuWebClient {
  public:
    static constexpr const char* kDefaultServiceBase = "https://www.tolvane.com";
    static constexpr const char* kFeedBackPath = "/comTolvaneApi/composite/app.php/DeziZavure";
    static constexpr const char* kVersionPath =
        "/comTolvaneApi/composite/Data/dezizavure_version.xml";

    struct Settings {
        // Where both endpoints live: scheme, host and optionally a port and a path.
        std::string serviceBase = kDefaultServiceBase;
        std::chrono::milliseconds timeout{15000};
    };

    explicit KuWebClient(Settings settings);

    // Fetches the published version document. A base that is no usable address fails at once
    // (kKuRequestNotCreatedCode) without a request. The version is no secret: a service that
    // speaks plain http may publish it.
    KuWebOutcome versionCheck() const;

  private:
    const Settings settings_;
};
