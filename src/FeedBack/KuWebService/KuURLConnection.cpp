// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuURLConnection.h"

#include "FeedBack/KuWebModuleLoader.h"
#include "FeedBack/KuWebService/KuDispatch.h"

std::shared_ptr<KuURLConnection> KuURLConnection::create(Platform::HttpRequest request,
                                                         const KuWebModule& module,
                                                         Delegate delegate) {
    return std::shared_ptr<KuURLConnection>(
        new KuURLConnection(std::move(request), module, std::move(delegate)));
}

KuURLConnection::KuURLConnection(Platform::HttpRequest request, const KuWebModule& module,
                                 Delegate delegate)
    : request_(std::move(request)), module_(module), delegate_(std::move(delegate)) {}

void KuURLConnection::start() {
    KuDispatch::toGlobalQueue([self = shared_from_this()] { self->run(); });
}

void KuURLConnection::cancel() {
    live_ = false;
    cancellation_.cancel();
    // Released at the end of this call, not while one of its functions may still be running.
    Delegate released = std::move(delegate_);
    delegate_ = {};
}

void KuURLConnection::run() {
    Platform::HttpObserver observer;
    observer.onResponse = [this](const Platform::HttpResponse& response) {
        post(
            [response](const Delegate& delegate) {
                if (delegate.didReceiveResponse) delegate.didReceiveResponse(response);
            },
            false);
    };
    observer.onData = [this](std::string_view chunk) {
        post(
            [chunk = std::string(chunk)](const Delegate& delegate) {
                if (delegate.didReceiveData) delegate.didReceiveData(chunk);
            },
            false);
    };
    observer.cancellation = &cancellation_;

    Platform::HttpExchange exchange = module_.sendBlocking(request_, observer);
    if (exchange.error) {
        post(
            [error = KuWebServiceError::fromNetwork(*exchange.error)](const Delegate& delegate) {
                if (delegate.didFailWithError) delegate.didFailWithError(error);
            },
            true);
    } else {
        post(
            [](const Delegate& delegate) {
                if (delegate.didFinishLoading) delegate.didFinishLoading();
            },
            true);
    }
}

void KuURLConnection::post(std::function<void(const Delegate&)> report, bool ends) {
    KuDispatch::toMainQueue([self = shared_from_this(), report = std::move(report), ends] {
        if (!self->live_) return;
        // The report runs on a copy, so a delegate function that cancels or restarts the
        // exchange does not destroy itself while it runs.
        Delegate delegate = self->delegate_;
        if (ends) {
            self->live_ = false;
            self->delegate_ = {};
        }
        report(delegate);
    });
}
