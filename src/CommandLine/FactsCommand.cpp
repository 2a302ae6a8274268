#include "CommandLine/FactsCommand.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "CommandLine/ExitStatus.h"
#include "CommandLine/OptionParser.h"
#include "CommandLine/TerminalText.h"
#include "statutil/src/KuSystemInfo.h"

namespace CommandLine {
namespace {

constexpr const char* kHelp =
    "Usage: dezizavure facts [--facts-root DIR] [--json]\n"
    "\n"
    "Shows the machine facts that a feedback report carries: boot time, serial number, model\n"
    "identifier and system version. A fact that cannot be read is shown as absent.\n"
    "\n"
    "  --facts-root DIR  read /proc, /sys and /etc below DIR instead of /\n"
    "  --json            one JSON document on standard output\n"
    "  --help            show this help\n";

std::optional<long long> secondsSinceEpoch(const KuSystemInfo& facts) {
    auto boot = facts.bootTime();
    if (!boot) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(boot->time_since_epoch()).count();
}

std::string iso8601(long long seconds) {
    std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[32] = "";
    if (gmtime_r(&moment, &utc)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Facts are read from files that anyone with the right access may have filled.
std::string shown(const std::optional<std::string>& fact) {
    return fact ? TerminalText::escaped(*fact) : "absent";
}

nlohmann::json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

std::string_view FactsCommand::help() const { return kHelp; }

void FactsCommand::addOptions(OptionParser& parser) {
    parser.addValue("--facts-root", "FOLDER", factsRoot);
}

int FactsCommand::report(const Console& console) {
    KuSystemInfo::Settings settings;
    if (factsRoot) settings.factsRoot = *factsRoot;
    KuSystemInfo facts(settings);
    if (json) {
        writeJson(console.out, facts);
    } else {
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

void FactsCommand::writeJson(std::ostream& out, const KuSystemInfo& facts) {
    nlohmann::json document;
    auto seconds = secondsSinceEpoch(facts);
    document["boot_time"] =
        seconds ? nlohmann::json{{"iso8601", iso8601(*seconds)}, {"seconds", *seconds}}
                : nlohmann::json(nullptr);
    document["serial_number"] = textOrNull(facts.serialNum());
    document["model"] = textOrNull(facts.modelName());
    document["system_version"] = textOrNull(facts.osVersion());
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace CommandLine
