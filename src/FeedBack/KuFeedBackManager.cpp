// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuFeedBackManager.h"

#include <QLocale>
#include <QStringList>
#include <QUrl>

#include "FeedBack/KuServiceBase.h"
#include "FeedBack/KuWebModuleLoader.h"
#include "FeedBack/KuWebService/KuDispatch.h"
#include "FeedBack/KuWebService/KuPostWebService.h"
#include "FeedBack/KuWebService/KuWebService.h"
#include "ShortVersion.h"

namespace {

// Turns a web-service outcome into the one handler call of the manager.
KuWebServiceBlock replyBlock(const KuWebModule& module,
                             KuFeedBackManager::CompletionHandler handler) {
    return [&module, handler = std::move(handler)](const std::optional<KuURLResponse>&,
                                                   const std::optional<KuWebServiceError>& error,
                                                   const std::optional<std::string>& data) {
        if (!handler) return;
        if (error) {
            handler(std::nullopt, error, false);
        } else {
            handler(module.readReply(data), std::nullopt, true);
        }
    };
}

// Why a feedback whose request document could not be made was not sent.
KuWebServiceError documentFailure(const KuWebModule& module) {
    if (module.failure()) return KuWebServiceError::webModuleMissing(*module.failure());
    return KuWebServiceError::fromNetwork(
        {Platform::kHttpInternalFailureCode, "the feedback document could not be made"});
}

// The C and POSIX locales ("C", "POSIX", "C.UTF-8") say that no language was chosen, so they
// name none a reader could use.
bool namesNoLanguage(const QString& language) {
    const QString name = language.section(QLatin1Char('.'), 0, 0);
    return name == QLatin1String("C") || name == QLatin1String("POSIX");
}

void addPresent(KuFeedBackFields& fields, const char* key,
                const std::optional<std::string>& value) {
    if (value) fields.emplace_back(key, *value);
}

}  // namespace

const KuFeedBackManager& KuFeedBackManager::sharedManager() {
    // Made once even when first asked for on two threads at once; it lives until the process
    // ends, so no handler can outlive it.
    static const KuFeedBackManager* const shared = new KuFeedBackManager();
    return *shared;
}

KuFeedBackManager::KuFeedBackManager() : KuFeedBackManager(Settings{}) {}

KuFeedBackManager::KuFeedBackManager(Settings settings) : settings_(std::move(settings)) {}

std::optional<std::string> KuFeedBackManager::preferredLanguage() {
    return preferredLanguage(QLocale::system().uiLanguages());
}

std::optional<std::string> KuFeedBackManager::preferredLanguage(const QStringList& uiLanguages) {
    for (const QString& language : uiLanguages) {
        if (language.isEmpty() || namesNoLanguage(language)) continue;
        return language.toStdString();
    }
    return std::nullopt;
}

const KuWebModule& KuFeedBackManager::webModule() const {
    return settings_.webModule ? *settings_.webModule : KuWebModule::shared();
}

QUrl KuFeedBackManager::endpoint(const char* path) const {
    return QUrl(QString::fromStdString(kuServiceEndpoint(settings_.serviceBase, path)));
}

std::optional<QVariantMap> KuFeedBackManager::feedBackForm(const KuFeedBackInfo& info) const {
    const KuSystemInfo systemInfo(settings_.systemInfo);
    KuFeedBackFields fields;
    addPresent(fields, "seria_number", systemInfo.serialNum());
    addPresent(fields, "os_version", systemInfo.osVersion());
    addPresent(fields, "mode_name", systemInfo.modelName());
    addPresent(fields, "system_language", preferredLanguage());
    addPresent(fields, "mail", info.mail);
    addPresent(fields, "feedback", info.feedback);
    addPresent(fields, "tool_version", std::string(Platform::kShortVersion));

    QVariantMap form;
    for (const auto& [key, text] : fields) {
        form.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    const std::optional<std::string> document =
        webModule().renderFeedBackDocument(info.files, fields);
    if (!document) return std::nullopt;
    form.insert(QStringLiteral("xml"), QString::fromStdString(*document));
    return form;
}

void KuFeedBackManager::feedBackWithInfo(const KuFeedBackInfo& info,
                                         CompletionHandler handler) const {
    postFeedBack(info, replyBlock(webModule(), std::move(handler)));
}

void KuFeedBackManager::sendFeedBack(const KuFeedBackInfo& info, DeliveryHandler handler) const {
    postFeedBack(info, [&module = webModule(), handler = std::move(handler)](
                           const std::optional<KuURLResponse>& response,
                           const std::optional<KuWebServiceError>& error,
                           const std::optional<std::string>& data) {
        if (!handler) return;
        const long status = response ? response->statusCode : 0;
        handler(error,
                KuFeedBackVerdict::of(status, error ? std::nullopt : module.readReply(data)));
    });
}

void KuFeedBackManager::postFeedBack(const KuFeedBackInfo& info, KuWebServiceBlock block) const {
    std::optional<QVariantMap> form = feedBackForm(info);
    if (!form) {
        // Told as an exchange that failed at once would be: later, on the main thread.
        KuDispatch::toMainQueue([block = std::move(block), error = documentFailure(webModule())] {
            if (block) block(std::nullopt, error, std::nullopt);
        });
        return;
    }
    auto service = KuPostWebService::create({.timeout = settings_.timeout,
                                             .httpsOnly = !settings_.allowPlainHttpFeedback,
                                             .webModule = &webModule()});
    service->setPostDic(*form);
    service->setUrl(endpoint(kFeedBackPath));
    // The running exchange keeps the service alive until the handler has run.
    service->startWithHandler(std::move(block));
}

void KuFeedBackManager::versionCheckWithCompletionHandler(CompletionHandler handler) const {
    // The version is no secret: a service that speaks plain http may publish it.
    auto service = KuWebService::create(
        {.timeout = settings_.timeout, .httpsOnly = false, .webModule = &webModule()});
    service->setUrl(endpoint(kVersionPath));
    service->startWithHandler(replyBlock(webModule(), std::move(handler)));
}

std::optional<KuFeedBackReply> KuFeedBackManager::analyzeXML(
    const std::optional<std::string>& data) {
    return KuWebModule::shared().readReply(data);
}
