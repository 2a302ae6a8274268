// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CheckUpdateCommand.h"

#include <optional>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/TerminalText.h"
#include "FeedBack/KuServiceBase.h"
#include "FeedBack/KuWebClient.h"
#include "ShortVersion.h"

namespace CommandLine {
namespace {

constexpr const char* kHelp =
    "Usage: dezizavure check-update [--service URL] [--json]\n"
    "Compares this program's version with the one the maker's web service publishes.\n"
    "Exit status: 0 when the check got a version (newer or latest), 2 when it failed\n"
    "or the reply held no version it could read (unknown).\n";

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
    auto problem = kuServiceBaseProblem(text);
    if (!problem) return std::nullopt;
    switch (*problem) {
        case KuServiceBaseProblem::QueryOrFragment:
            return "--service takes no query or fragment: " + text;
        case KuServiceBaseProblem::UserInformation:
            return "--service takes no user information: " + text;
        case KuServiceBaseProblem::NotAnHttpAddress:
            break;
    }
    return "--service needs an absolute http or https address, not " + text;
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
    Outcome outcome = check(service.value_or(KuWebClient::kDefaultServiceBase));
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
    const KuWebOutcome exchange = KuWebClient({.serviceBase = serviceBase}).versionCheck();
    Outcome outcome;
    if (exchange.reply) outcome.published = exchange.reply->version;
    if (exchange.error) outcome.failure = describe(*exchange.error);
    outcome.replied = exchange.finished;
    outcome.status =
        versionCheckStatus(exchange.finished, Platform::kShortVersion, outcome.published);
    if (exchange.finished && outcome.status == KuVersionStatus::Failed) {
        outcome.failure = unreadableReply(exchange.reply);
    }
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
