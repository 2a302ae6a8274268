// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "EventLoop.h"
#include "FeedBack/KuWebService/KuWebService.h"
#include "FeedBack/KuWebService/KuWebServiceDelegate.h"

// Everything a web service reports, in order, with the thread it was reported on.
class ExchangeRecorder {
  public:
    struct Report {
        std::string what;  // "callback", "begin", "fail" or "finish"
        bool onMainThread = false;
        std::optional<KuURLResponse> response;
        std::optional<KuWebServiceError> error;
        std::optional<std::string> data;
    };

    KuWebServiceBlock block() {
        return [this](const std::optional<KuURLResponse>& response,
                      const std::optional<KuWebServiceError>& error,
                      const std::optional<std::string>& data) {
            reports.push_back({"callback", EventLoop::isMainThread(), response, error, data});
        };
    }

    // A delegate that answers every operation.
    KuWebServiceDelegate delegate() {
        KuWebServiceDelegate delegate;
        delegate.webServiceBegin = [this](KuWebService&) {
            reports.push_back({"begin", EventLoop::isMainThread(), {}, {}, {}});
        };
        delegate.webServiceFail = [this](KuWebService&, const KuWebServiceError& error) {
            reports.push_back({"fail", EventLoop::isMainThread(), {}, error, {}});
        };
        delegate.webServiceFinish = [this](KuWebService&, const std::string& data) {
            reports.push_back({"finish", EventLoop::isMainThread(), {}, {}, data});
        };
        return delegate;
    }

    std::vector<std::string> sequence() const {
        std::vector<std::string> names;
        for (const auto& report : reports) names.push_back(report.what);
        return names;
    }

    bool allOnMainThread() const {
        for (const auto& report : reports) {
            if (!report.onMainThread) return false;
        }
        return true;
    }

    bool waitForReports(size_t count) {
        return EventLoop::runUntil([&] { return reports.size() >= count; });
    }

    std::vector<Report> reports;
};
