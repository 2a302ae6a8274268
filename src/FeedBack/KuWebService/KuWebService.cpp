// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuWebService.h"

#include "FeedBack/KuWebModuleLoader.h"
#include "FeedBack/KuWebService/KuDispatch.h"
#include "FeedBack/KuWebService/KuURLConnection.h"

namespace {

bool canBeRequested(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

std::shared_ptr<KuWebService> KuWebService::create() { return create(Settings{}); }

std::shared_ptr<KuWebService> KuWebService::create(Settings settings) {
    return std::shared_ptr<KuWebService>(new KuWebService(settings));
}

KuWebService::KuWebService(Settings settings) : settings_(settings) {}

KuWebService::~KuWebService() { stop(); }

const KuWebModule& KuWebService::webModule() const {
    return settings_.webModule ? *settings_.webModule : KuWebModule::shared();
}

std::optional<Platform::HttpRequest> KuWebService::createRequest(
    std::optional<KuWebServiceError>* error) const {
    if (_url.isEmpty()) {
        if (error) *error = KuWebServiceError::urlMissing();
        return std::nullopt;
    }
    if (!canBeRequested(_url)) {
        if (error) *error = KuWebServiceError::requestNotCreated();
        return std::nullopt;
    }
    if (settings_.httpsOnly && _url.scheme() != QLatin1String("https")) {
        if (error) *error = KuWebServiceError::notEncrypted();
        return std::nullopt;
    }
    Platform::HttpRequest request;
    request.url = _url.toString(QUrl::FullyEncoded).toStdString();
    request.timeout = settings_.timeout;
    request.httpsOnly = settings_.httpsOnly;
    if (error) *error = std::nullopt;
    return request;
}

std::optional<Platform::HttpRequest> KuWebService::setUpRequest(
    std::optional<KuWebServiceError>* error) const {
    auto request = createRequest(error);
    if (request) request->method = "GET";
    return request;
}

bool KuWebService::startAsynchronous() {
    stop();
    std::optional<KuWebServiceError> error;
    auto request = setUpRequest(&error);
    if (!request) {
        didFailWithError(error.value_or(KuWebServiceError::requestNotCreated()));
        return false;
    }
    _data = std::string();
    auto self = shared_from_this();
    _con = KuURLConnection::create(
        std::move(*request), webModule(),
        {
            [self](const KuURLResponse& response) { self->didReceiveResponse(response); },
            [self](const std::string& chunk) { self->didReceiveData(chunk); },
            [self](const KuWebServiceError& failure) { self->didFailWithError(failure); },
            [self] { self->didFinishLoading(); },
        });
    _con->start();
    return true;
}

std::optional<std::string> KuWebService::startSynchronous() {
    stop();
    auto request = setUpRequest();
    if (!request) return std::nullopt;
    Platform::HttpExchange exchange = webModule().sendBlocking(*request);
    if (exchange.error) return std::nullopt;
    return std::move(exchange.body);
}

void KuWebService::startWithHandler(KuWebServiceBlock block) {
    stop();
    _webServiceBlock = std::move(block);
    KuDispatch::toGlobalQueue([self = shared_from_this()] { self->runHandlerTask(); });
}

void KuWebService::runHandlerTask() {
    std::optional<KuURLResponse> response;
    std::optional<KuWebServiceError> error;
    std::optional<std::string> data;
    if (auto request = setUpRequest(&error)) {
        Platform::HttpExchange exchange = webModule().sendBlocking(*request);
        response = std::move(exchange.response);
        if (exchange.error) error = KuWebServiceError::fromNetwork(*exchange.error);
        data = std::move(exchange.body);
    }
    if (!_webServiceBlock) return;
    KuDispatch::toMainQueue([self = shared_from_this(), response = std::move(response),
                             error = std::move(error), data = std::move(data)] {
        // Looked up now: the callback may have been replaced since the exchange started.
        if (KuWebServiceBlock block = self->_webServiceBlock) block(response, error, data);
    });
}

void KuWebService::stop() {
    std::shared_ptr<KuURLConnection> connection = std::move(_con);
    _con = nullptr;
    _data.reset();
    if (connection) connection->cancel();
}

void KuWebService::didReceiveResponse(const KuURLResponse& response) {
    if (KuWebServiceBlock block = _webServiceBlock) block(response, std::nullopt, std::nullopt);
    if (_delegate && _delegate->webServiceBegin) _delegate->webServiceBegin(*this);
}

void KuWebService::didReceiveData(const std::string& chunk) {
    if (_con && _data) _data->append(chunk);
}

void KuWebService::didFailWithError(const KuWebServiceError& error) {
    if (KuWebServiceBlock block = _webServiceBlock) block(std::nullopt, error, std::nullopt);
    if (_delegate && _delegate->webServiceFail) _delegate->webServiceFail(*this, error);
    stop();
}

void KuWebService::didFinishLoading() {
    // Handed over to the receivers, which may keep it; stop() would drop it anyway.
    std::optional<std::string> data = std::move(_data);
    if (KuWebServiceBlock block = _webServiceBlock) block(std::nullopt, std::nullopt, data);
    if (_delegate && _delegate->webServiceFinish) {
        _delegate->webServiceFinish(*this, data.value_or(std::string()));
    }
    stop();
}
