// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/FactsCommand.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <ostream>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/TerminalText.h"
#include "statutil/src/KuSystemInfo.h"

namespace CommandLine {
namespace {

constexpr const char* kHelp =
    "Usage: dezizavure facts [--facts-root FOLDER] [--json]\n"
    "Shows the machine facts that a feedback report carries: boot time, serial\n"
    "number, model identifier and system version. A fact that cannot be read is shown\n"
    "as absent.\n";

std::optional<long long> secondsSinceEpoch(const KuSystemInfo& facts) {
    auto boot = facts.bootTime();
    if (!boot) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(boot->time_since_epoch()).count();
}

std::string iso8601(long long seconds) {
    return JsonEnvelope::utcTimestamp(static_cast<std::time_t>(seconds));
}

// Facts are read from files that anyone with the right access may have filled.
std::string shown(const std::optional<std::string>& fact) {
    return fact ? TerminalText::escaped(*fact) : "absent";
}

JsonEnvelope::Json textOrNull(const std::optional<std::string>& text) {
    return text ? JsonEnvelope::Json(JsonEnvelope::text(*text)) : JsonEnvelope::Json(nullptr);
}

}  // namespace

std::string_view FactsCommand::help() const { return kHelp; }

void FactsCommand::addOptions(OptionParser& parser) {
    parser.addValue("--facts-root", "FOLDER", "read /proc, /sys and /etc below FOLDER instead of /",
                    factsRoot);
}

int FactsCommand::execute(const RunContext& context) {
    const Console& console = context.console;
    KuSystemInfo::Settings settings;
    if (factsRoot) settings.factsRoot = *factsRoot;
    KuSystemInfo facts(settings);
    if (json()) {
        writeJson(console.out, facts, context.started);
    } else if (!console.quiet) {
        writeHuman(console.out, facts);
    }
    return kExitClean;
}

void FactsCommand::writeHuman(std::ostream& out, const KuSystemInfo& facts) {
    auto seconds = secondsSinceEpoch(facts);
    out << "Boot time:       "
        << (seconds ? iso8601(*seconds) + " (" + std::to_string(*seconds) + ")" : "absent") << '\n'
        << "Serial number:   " << shown(facts.serialNum()) << '\n'
        << "Model:           " << shown(facts.modelName()) << '\n'
        << "System version:  " << shown(facts.osVersion()) << '\n';
}

void FactsCommand::writeJson(std::ostream& out, const KuSystemInfo& facts,
                             JsonEnvelope::Clock::time_point started) {
    JsonEnvelope::Json document = JsonEnvelope::begin(started);
    auto seconds = secondsSinceEpoch(facts);
    document["boot_time"] =
        seconds ? JsonEnvelope::Json{{"iso8601", iso8601(*seconds)}, {"seconds", *seconds}}
                : JsonEnvelope::Json(nullptr);
    document["serial_number"] = textOrNull(facts.serialNum());
    document["model"] = textOrNull(facts.modelName());
    document["system_version"] = textOrNull(facts.osVersion());
    out << JsonEnvelope::finish(document);
}

}  // namespace CommandLine
