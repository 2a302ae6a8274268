// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "FeedBack/KuFeedBackInfo.h"
#include "FeedBack/KuFeedBackReply.h"
#include "FeedBack/KuFeedBackVerdict.h"
#include "FeedBack/KuWebClient.h"
#include "FeedBack/KuWebService/KuWebService.h"
#include "FeedBack/KuWebService/KuWebServiceError.h"
#include "statutil/src/KuSystemInfo.h"

class KuWebModule;

// The application's asynchronous way to the maker's web service, above the blocking KuWebClient:
// sending a feedback and fetching the published version. Each call runs its exchange on the global
// queue and calls its handler exactly once, on the main thread, with the reply (absent on failure),
// the error (absent when a reply came) and whether the exchange delivered a reply. The HTTP status
// is not examined.
class KuFeedBackManager {
  public:
    struct Settings {
        // Where both endpoints live: scheme, host and optionally a port, without a path.
        std::string serviceBase = KuWebClient::kDefaultServiceBase;
        // Where the machine facts of a feedback are read.
        KuSystemInfo::Settings systemInfo;
        std::chrono::milliseconds timeout{15000};
        // A feedback carries an e-mail address, the machine's serial number and the infected
        // paths, so it is posted over https alone: an http base fails it (code 102). Only a
        // stand-in service on this machine, which speaks plain http, has a use for this.
        bool allowPlainHttpFeedback = false;
        // Where the exchanges run and the documents are made; none: the process's own module
        // (KuWebModule::shared), loaded on the first request. It must outlive every exchange.
        const KuWebModule* webModule = nullptr;
    };

    using CompletionHandler =
        std::function<void(const std::optional<KuFeedBackReply>& reply,
                           const std::optional<KuWebServiceError>& error, bool finished)>;
    // The end of a feedback post: the error when no reply came, else what the service said.
    using DeliveryHandler = std::function<void(const std::optional<KuWebServiceError>& error,
                                               const KuFeedBackVerdict& verdict)>;

    static constexpr const char* kFeedBackPath = KuWebClient::kFeedBackPath;
    static constexpr const char* kVersionPath = KuWebClient::kVersionPath;

    // The one manager of the process, with the production settings; made on first use.
    static const KuFeedBackManager& sharedManager();

    KuFeedBackManager();
    explicit KuFeedBackManager(Settings settings);

    // Posts the feedback form: the user's fields, the machine's facts, the program's version
    // and the user's language, each as a part of its own, and all of them with the infected
    // files in the request document under "xml". Gathers the facts before it returns.
    void feedBackWithInfo(const KuFeedBackInfo& info, CompletionHandler handler) const;
    // The same post, judged: whether the service took it (KuFeedBackVerdict) and why not.
    void sendFeedBack(const KuFeedBackInfo& info, DeliveryHandler handler) const;
    // Fetches the published version document.
    void versionCheckWithCompletionHandler(CompletionHandler handler) const;

    // The reply of either exchange, read in the process's own web client module; see
    // KuFeedBackReply::fromXML.
    static std::optional<KuFeedBackReply> analyzeXML(const std::optional<std::string>& data);

    // The first of the user's preferred languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG),
    // as a BCP 47 name such as "de-AT"; none when the list is empty or the locale is C or POSIX.
    static std::optional<std::string> preferredLanguage();
    // The same choice from a list in the user's order, as QLocale::uiLanguages() gives it.
    static std::optional<std::string> preferredLanguage(const QStringList& uiLanguages);

  private:
    // None when the request document could not be made.
    std::optional<QVariantMap> feedBackForm(const KuFeedBackInfo& info) const;
    const KuWebModule& webModule() const;
    void postFeedBack(const KuFeedBackInfo& info, KuWebServiceBlock block) const;
    QUrl endpoint(const char* path) const;

    const Settings settings_;
};
