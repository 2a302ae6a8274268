// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FeedBack/KuWebService/KuWebServiceError.h"
#include "Platform/BlockingHttp.h"

class KuWebModule;

// One exchange whose events arrive on the main thread, in order, as for a connection scheduled
// on the main run loop: the response, the body in chunks, then a failure or the end of loading.
// The blocking exchange itself runs on the global queue. After cancel() nothing more is heard.
class KuURLConnection : public std::enable_shared_from_this<KuURLConnection> {
  public:
    struct Delegate {
        std::function<void(const Platform::HttpResponse& response)> didReceiveResponse;
        std::function<void(const std::string& chunk)> didReceiveData;
        std::function<void(const KuWebServiceError& error)> didFailWithError;
        std::function<void()> didFinishLoading;
    };

    // A connection that has not started, whose exchange runs in `module`. It holds its
    // delegate, and whatever the delegate holds, until it has failed, finished or been
    // cancelled.
    static std::shared_ptr<KuURLConnection> create(Platform::HttpRequest request,
                                                   const KuWebModule& module, Delegate delegate);

    KuURLConnection(const KuURLConnection&) = delete;
    KuURLConnection& operator=(const KuURLConnection&) = delete;

    // Both on the main thread.
    void start();
    void cancel();

  private:
    KuURLConnection(Platform::HttpRequest request, const KuWebModule& module, Delegate delegate);

    void run();  // on the global queue
    void post(std::function<void(const Delegate&)> report, bool ends);

    const Platform::HttpRequest request_;
    const KuWebModule& module_;
    Platform::HttpCancellation cancellation_;
    // Main thread only.
    Delegate delegate_;
    bool live_ = true;
};
