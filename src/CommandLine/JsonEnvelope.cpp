// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/JsonEnvelope.h"

#include <unistd.h>

#include <climits>

#include "CommandLine/SurrogateEscape.h"
#include "CommandLine/ToolIdentity.h"

namespace CommandLine::JsonEnvelope {
namespace {

Json versionMembers() {
    Json document = Json::object();
    document["schema_version"] = kSchemaVersion;
    document["tool"] = {{"name", kToolName}, {"version", Platform::kShortVersion}};
    return document;
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

}  // namespace

std::string utcTimestamp(std::time_t secondsSinceEpoch) {
    std::tm parts{};
    char buffer[32] = "";
    if (::gmtime_r(&secondsSinceEpoch, &parts)) {
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    }
    return buffer;
}

std::string utcTimestamp(Clock::time_point when) { return utcTimestamp(Clock::to_time_t(when)); }

std::string text(std::string_view bytes) { return SurrogateEscape::disguiseStrayBytes(bytes); }

Json begin(Clock::time_point started) {
    Json document = versionMembers();
    document["started"] = utcTimestamp(started);
    document["finished"] = utcTimestamp(Clock::now());
    // The host's name is set by whoever administers it, so it may hold any byte.
    document["host"] = {{"name", text(hostName())}};
    return document;
}

std::string finish(const Json& document) {
    return SurrogateEscape::revealStrayBytes(document.dump(2)) + "\n";
}

std::string errorDocument(std::string_view message) {
    Json document = versionMembers();
    document["verdict"] = "error";
    document["error"] = text(message);
    return finish(document);
}

}  // namespace CommandLine::JsonEnvelope
