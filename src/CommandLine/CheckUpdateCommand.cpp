// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CheckUpdateCommand.h"

#include <optional>

#include <QCoreApplication>
#include <QUrl>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/TerminalText.h"
#include "FeedBack/KuFeedBackManager.h"
#include "FeedBack/KuWebService/KuDispatch.h"
#include "ShortVersion.h"

namespace CommandLine {
namespace {

constexpr const char* kHelp =
    "Usage: dezizavure check-update [--service URL] [--json]\n"
    "Compares this program's version with the one the maker's web service publishes.\n"
    "Exit status: 0 when the check got a version (newer or latest), 2 when it failed or the\n"
    "reply held no version it could read (unknown).\n";

// "failed": no reply at all; "unknown": a reply (an error page, a broken document) that held no
// version to compare.
const char* verdictName(KuVersionStatus status, bool replied) {
    switch (status) {
        case KuVersionStatus::Newer:
            return "newer";
        case KuVersionStatus::Latest:
            return "latest";
        case KuVersionStatus::Failed:
            break;
    }
    return replied ? "unknown" : "failed";
}

std::string unreadableReply(const std::optional<KuFeedBackReply>& reply) {
    if (!reply) return "the reply is not UTF-8 text";
    if (!reply->version) return "the reply names no published version";
    return "the published version is not a version number: " + *reply->version;
}

// The endpoints' paths are appended to the base, so anything after a path would swallow them
// (a query or a fragment), and user information would send credentials nobody asked for.
std::optional<std::string> serviceBaseProblem(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return "--service needs an absolute http or https address, not " + text;
    }
    if (url.hasQuery() || url.hasFragment()) {
        return "--service takes no query or fragment: " + text;
    }
    if (!url.userInfo().isEmpty() || url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@'))) {
        return "--service takes no user information: " + text;
    }
    return std::nullopt;
}

std::string describe(const KuWebServiceError& error) {
    std::string text = error.domain + " " + std::to_string(error.code);
    if (!error.description.empty()) text += ": " + error.description;
    return text;
}

}  // namespace

std::string_view CheckUpdateCommand::help() const { return kHelp; }

void CheckUpdateCommand::addOptions(OptionParser& parser) {
    parser.addValue("--service", "URL",
                    "the web service to ask: an http or https address (scheme, host, port and\n"
                    "optionally a path) without query, fragment or user; default the maker's",
                    service);
}

int CheckUpdateCommand::execute(const RunContext& context) {
    const Console& console = context.console;
    if (service) {
        if (auto problem = serviceBaseProblem(*service)) {
            return console.usageError(*problem, name());
        }
    }
    Outcome outcome = check(service.value_or(KuFeedBackManager::Settings().serviceBase));
    if (json()) {
        writeJson(console.out, outcome, context.started);
    } else if (!console.quiet) {
        writeHuman(console.out, outcome);
    }
    // The document, if one was asked for, already tells of the failure; only people need it.
    if (outcome.failure) {
        console.withModes(false, console.quiet).error("update check failed: " + *outcome.failure);
    }
    return outcome.status == KuVersionStatus::Failed ? kExitError : kExitClean;
}

CheckUpdateCommand::Outcome CheckUpdateCommand::check(const std::string& serviceBase) {
    // The web client hands its result to the main thread's event loop.
    int argc = 1;
    char name[] = "dezizavure";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    KuFeedBackManager::Settings settings;
    settings.serviceBase = serviceBase;
    KuFeedBackManager manager(settings);
    Outcome outcome;
    manager.versionCheckWithCompletionHandler(
        [&outcome](const std::optional<KuFeedBackReply>& reply,
                   const std::optional<KuWebServiceError>& error, bool finished) {
            if (reply) outcome.published = reply->version;
            if (error) outcome.failure = describe(*error);
            outcome.replied = finished;
            outcome.status =
                versionCheckStatus(finished, Platform::kShortVersion, outcome.published);
            if (finished && outcome.status == KuVersionStatus::Failed) {
                outcome.failure = unreadableReply(reply);
            }
            QCoreApplication::quit();
        });
    QCoreApplication::exec();
    // The exchange's thread may still be tidying up; the process ends only after it.
    KuDispatch::waitForGlobalQueue();
    return outcome;
}

void CheckUpdateCommand::writeHuman(std::ostream& out, const Outcome& outcome) {
    out << "Local version:     " << Platform::kShortVersion << '\n'
        << "Published version: "
        << (outcome.published ? TerminalText::escaped(*outcome.published) : "unknown") << '\n';
    switch (outcome.status) {
        case KuVersionStatus::Newer:
            out << "A newer version is available.\n";
            break;
        case KuVersionStatus::Latest:
            out << "This is the latest version.\n";
            break;
        case KuVersionStatus::Failed:
            out << (outcome.replied ? "The published version is unknown.\n"
                                    : "The update check failed.\n");
            break;
    }
}

void CheckUpdateCommand::writeJson(std::ostream& out, const Outcome& outcome,
                                   JsonEnvelope::Clock::time_point started) {
    JsonEnvelope::Json document = JsonEnvelope::begin(started);
    document["local"] = Platform::kShortVersion;
    // The published version is whatever the server sent.
    document["published"] = outcome.published
                                ? JsonEnvelope::Json(JsonEnvelope::text(*outcome.published))
                                : JsonEnvelope::Json(nullptr);
    document["verdict"] = verdictName(outcome.status, outcome.replied);
    if (outcome.failure) document["error"] = JsonEnvelope::text(*outcome.failure);
    out << JsonEnvelope::finish(document);
}

}  // namespace CommandLine
