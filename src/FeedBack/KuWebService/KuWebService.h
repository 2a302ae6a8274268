// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FeedBack/KuWebService/KuWebServiceDelegate.h"
#include "FeedBack/KuWebService/KuWebServiceError.h"
#include "Platform/BlockingHttp.h"

class KuURLConnection;
class KuWebModule;

using KuURLResponse = Platform::HttpResponse;

// Told of the outcome of an exchange: the server's response, the error, the body; each may be
// absent.
using KuWebServiceBlock = std::function<void(const std::optional<KuURLResponse>& response,
                                             const std::optional<KuWebServiceError>& error,
                                             const std::optional<std::string>& data)>;

// One HTTP exchange with one URL, run in one of three modes:
// - startAsynchronous: the exchange's steps are reported on the main thread, to the callback
//   first and to the delegate second;
// - startSynchronous: blocks the caller and tells nobody;
// - startWithHandler: built and sent on the global queue; the callback is called once on the
//   main thread.
// The request is built by setUpRequest alone, so a subclass that overrides it works in every
// mode. HTTP status codes are never examined. A service is always owned by a shared pointer
// (create): a running exchange keeps its service alive until it has reported its end.
class KuWebService : public std::enable_shared_from_this<KuWebService> {
  public:
    struct Settings {
        std::chrono::milliseconds timeout{15000};
        // For private data: an http address is refused (code 102) and no redirection may lead to
        // one.
        bool httpsOnly = false;
        // Where the exchanges run; none: the process's own module (KuWebModule::shared). It
        // must outlive every exchange.
        const KuWebModule* webModule = nullptr;
    };

    static std::shared_ptr<KuWebService> create();
    static std::shared_ptr<KuWebService> create(Settings settings);
    virtual ~KuWebService();
    KuWebService(const KuWebService&) = delete;
    KuWebService& operator=(const KuWebService&) = delete;

    // Not owned: it must outlive every exchange that may report to it, or be cleared first.
    KuWebServiceDelegate* delegate() const { return _delegate; }
    void setDelegate(KuWebServiceDelegate* delegate) { _delegate = delegate; }
    const QUrl& url() const { return _url; }
    void setUrl(QUrl url) { _url = std::move(url); }
    const KuWebServiceBlock& webServiceBlock() const { return _webServiceBlock; }
    void setWebServiceBlock(KuWebServiceBlock block) { _webServiceBlock = std::move(block); }

    // The GET request for `url`, or none with the error (code 100 when `url` is empty, 101 when
    // it is not an absolute http or https address that a request can be made for, 102 when it is
    // an http address of a service that sends over https alone).
    virtual std::optional<Platform::HttpRequest> setUpRequest(
        std::optional<KuWebServiceError>* error = nullptr) const;

    // True when an exchange was started; false when no request was built, after the failure
    // has been reported.
    bool startAsynchronous();
    // The body, or none on any failure.
    std::optional<std::string> startSynchronous();
    // Stores the callback (it stays stored) and returns at once.
    void startWithHandler(KuWebServiceBlock block);
    // Ends a running asynchronous exchange, which reports nothing more, and drops its body.
    void stop();

    // The handlers of the asynchronous exchange's events, on the main thread.
    void didReceiveResponse(const KuURLResponse& response);
    void didReceiveData(const std::string& chunk);
    void didFailWithError(const KuWebServiceError& error);
    void didFinishLoading();

  protected:
    explicit KuWebService(Settings settings);

    // The steps every request shares: a usable `url` and the time-out. The caller sets the
    // method.
    std::optional<Platform::HttpRequest> createRequest(
        std::optional<KuWebServiceError>* error) const;

  private:
    void runHandlerTask();  // on the global queue
    const KuWebModule& webModule() const;

    const Settings settings_;
    KuWebServiceDelegate* _delegate = nullptr;
    QUrl _url;
    std::shared_ptr<KuURLConnection> _con;
    std::optional<std::string> _data;
    KuWebServiceBlock _webServiceBlock;
};
