// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Worker/Protocol.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <set>
#include <type_traits>

#include "Platform/StrayBytes.h"

namespace Worker {
namespace {

using Json = nlohmann::json;

// A member that is missing, of the wrong type or out of range; caught where a line is parsed, so
// nothing leaves this file but an error value.
struct BadMember {
    std::string name;
};

constexpr int kLastProblemKind = static_cast<int>(Platform::Problem::kLastKind);
constexpr int kLastAction = static_cast<int>(RemovalStep::Action::kSweep);
constexpr int kLastRole = static_cast<int>(RemovalStep::Role::kLonePayload);
constexpr int kLastOutcome = static_cast<int>(RemovalStep::Outcome::kAbsent);
constexpr int kLastSuspectKind = static_cast<int>(SuspectList::Kind::kSystemLibraries);

// ---- writing ----

Json text(std::string_view bytes) { return Platform::StrayBytes::disguise(bytes); }

Json texts(const std::vector<std::string>& list) {
    Json array = Json::array();
    for (const auto& item : list) array.push_back(text(item));
    return array;
}

Json optionalText(const std::optional<std::string>& value) {
    return value ? text(*value) : Json(nullptr);
}

Json problemJson(const Platform::Problem& problem) {
    Json causes = Json::array();
    for (const auto& cause : problem.causes) causes.push_back(problemJson(cause));
    return {{"kind", static_cast<int>(problem.kind)},
            {"error", problem.error},
            {"subject", text(problem.subject)},
            {"place", text(problem.place)},
            {"number", problem.number},
            {"total", problem.total},
            {"causes", std::move(causes)}};
}

// Paths with their reasons: what could not be examined, refused or noted.
template <class PathWithReason>
Json pathProblems(const std::vector<PathWithReason>& problems) {
    Json array = Json::array();
    for (const auto& problem : problems) {
        array.push_back({{"path", text(problem.path)}, {"reason", problemJson(problem.reason)}});
    }
    return array;
}

Json suspectsJson(const std::vector<SuspectList>& suspects) {
    Json array = Json::array();
    for (const auto& suspect : suspects) {
        array.push_back({{"path", text(suspect.path)},
                         {"threats", texts(suspect.threats)},
                         {"program", optionalText(suspect.program)},
                         {"kind", static_cast<int>(suspect.kind)},
                         {"libraries", optionalText(suspect.libraries)}});
    }
    return array;
}

Json listingJson(const Session::ThreatListing& listing) {
    Json threats = Json::object();
    for (const auto& [name, paths] : listing.threats)
        threats[text(name).get<std::string>()] = texts(paths);
    Json sizes = Json::array();
    for (const auto& [path, size] : listing.sizes) {
        sizes.push_back({text(path), size ? Json(*size) : Json(nullptr)});
    }
    return {{"threats", std::move(threats)}, {"sizes", std::move(sizes)}};
}

Json stepsJson(const RemovalPlan& steps) {
    Json array = Json::array();
    for (const auto& step : steps) {
        Json kept = nullptr;
        if (step.kept) {
            kept = {{"entry", text(step.kept->entry)},
                    {"item", step.kept->item},
                    {"also_removed", texts(step.kept->alsoRemoved)},
                    {"deleted_inside", texts(step.kept->deletedInside)}};
        }
        array.push_back({{"action", static_cast<int>(step.action)},
                         {"role", static_cast<int>(step.role)},
                         {"path", text(step.path)},
                         {"key", text(step.key)},
                         {"outcome", static_cast<int>(step.outcome)},
                         {"reason", step.reason ? problemJson(*step.reason) : Json(nullptr)},
                         {"kept", std::move(kept)}});
    }
    return array;
}

Json targetJson(const Session::Target& target) {
    return {{"root", text(target.root)},
            {"homes", texts(target.homes)},
            {"launchctl", optionalText(target.launchctl)}};
}

Json scanJson(const Session::ScanOutcome& outcome) {
    return {{"found", listingJson(outcome.found)},
            {"unexamined", pathProblems(outcome.unexamined)},
            {"suspects", suspectsJson(outcome.suspects)},
            {"cancelled", outcome.cancelled}};
}

Json cleanJson(const Session::CleanOutcome& outcome) {
    Json reasons = Json::array();
    for (const auto& [path, problem] : outcome.failureReasons) {
        reasons.push_back({{"path", text(path)}, {"reason", problemJson(problem)}});
    }
    return {{"found", listingJson(outcome.found)},
            {"removal_failures", texts(outcome.removalFailures)},
            {"failure_reasons", std::move(reasons)},
            {"unexamined", pathProblems(outcome.unexamined)},
            {"suspects", suspectsJson(outcome.suspects)},
            {"steps", stepsJson(outcome.steps)},
            {"remaining", listingJson(outcome.remaining)},
            {"dry_run", outcome.dryRun},
            {"plan", outcome.plan ? stepsJson(*outcome.plan) : Json(nullptr)},
            {"launchctl", optionalText(outcome.launchctlProgram)},
            {"quarantine_entry", optionalText(outcome.quarantineEntry)},
            {"refusal", outcome.refusal ? problemJson(*outcome.refusal) : Json(nullptr)},
            {"quarantine_unavailable", outcome.quarantineUnavailable},
            {"cancelled", outcome.cancelled}};
}

Json restoreJson(const Quarantine::RestoreOutcome& outcome) {
    Json threats = Json::array();
    for (const auto& [path, threat] : outcome.threats)
        threats.push_back({text(path), text(threat)});
    return {{"entries", texts(outcome.entryIds)},
            {"restored", texts(outcome.restored)},
            {"refused", pathProblems(outcome.refused)},
            {"notes", pathProblems(outcome.notes)},
            {"error", outcome.error ? problemJson(*outcome.error) : Json(nullptr)},
            {"restored_lists", texts(outcome.restoredLists)},
            {"threats", std::move(threats)}};
}

struct EventWriter {
    Json operator()(const Hello& hello) const {
        return {{"event", "hello"}, {"protocol", hello.protocol}, {"version", text(hello.version)}};
    }
    Json operator()(const TargetChosen& chosen) const {
        return {{"event", "target"},
                {"target", targetJson(chosen.target)},
                {"warnings", texts(chosen.warnings)}};
    }
    Json operator()(const Progress& progress) const {
        return {{"event", "progress"},
                {"examined", progress.examined},
                {"place", text(progress.place)}};
    }
    Json operator()(const Scanned& scanned) const {
        return {{"event", "scanned"}, {"outcome", scanJson(scanned.outcome)}};
    }
    Json operator()(const Cleaned& cleaned) const {
        return {{"event", "cleaned"}, {"outcome", cleanJson(cleaned.outcome)}};
    }
    Json operator()(const QuarantineEntries& list) const {
        Json entries = Json::array();
        for (const auto& entry : list.entries) {
            entries.push_back({{"id", text(entry.id)},
                               {"created", text(entry.created)},
                               {"restored", optionalText(entry.restored)},
                               {"items", entry.items}});
        }
        return {{"event", "quarantine"},
                {"entries", std::move(entries)},
                {"unreadable", list.unreadable}};
    }
    Json operator()(const Restored& restored) const {
        return {{"event", "restored"}, {"outcome", restoreJson(restored.outcome)}};
    }
    Json operator()(const Failed& failed) const {
        return {{"event", "error"},
                {"code", text(failed.error.code)},
                {"detail", text(failed.error.detail)}};
    }
};

struct RequestWriter {
    Json operator()(const UseTarget& use) const {
        Json request = {{"request", "target"}};
        if (use.root) request["root"] = text(*use.root);
        return request;
    }
    Json operator()(const Scan&) const { return {{"request", "scan"}}; }
    Json operator()(const Clean& clean) const {
        return {{"request", "clean"}, {"dry_run", clean.dryRun}};
    }
    Json operator()(const ListQuarantine&) const { return {{"request", "quarantine"}}; }
    Json operator()(const RestoreEntry& restore) const {
        return {{"request", "restore"}, {"entry", text(restore.entry)}};
    }
    Json operator()(const Stop&) const { return {{"request", "stop"}}; }
    Json operator()(const Quit&) const { return {{"request", "quit"}}; }
};

// ---- reading ----

const Json& member(const Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) throw BadMember{name};
    return object.at(name);
}

std::string bytesOf(const Json& value, const char* name) {
    if (!value.is_string()) throw BadMember{name};
    auto bytes = Platform::StrayBytes::reveal(value.get_ref<const std::string&>());
    if (!bytes) throw BadMember{name};
    return *bytes;
}

std::string textMember(const Json& object, const char* name) {
    return bytesOf(member(object, name), name);
}

std::optional<std::string> optionalTextMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (value.is_null()) return std::nullopt;
    return bytesOf(value, name);
}

bool boolMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (!value.is_boolean()) throw BadMember{name};
    return value.get<bool>();
}

// A whole number that fits Number: a count is never negative, an int never wraps.
template <class Number>
Number numberMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (!value.is_number_integer()) throw BadMember{name};
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Number>::max())) {
            throw BadMember{name};
        }
        return static_cast<Number>(number);
    }
    const auto number = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<Number>) {
        throw BadMember{name};
    } else {
        if (number < std::numeric_limits<Number>::min() ||
            number > std::numeric_limits<Number>::max()) {
            throw BadMember{name};
        }
        return static_cast<Number>(number);
    }
}

template <class Enum>
Enum enumMember(const Json& object, const char* name, int last) {
    const int value = numberMember<int>(object, name);
    if (value < 0 || value > last) throw BadMember{name};
    return static_cast<Enum>(value);
}

const Json& arrayMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (!value.is_array()) throw BadMember{name};
    return value;
}

std::vector<std::string> textsMember(const Json& object, const char* name) {
    std::vector<std::string> list;
    for (const auto& item : arrayMember(object, name)) list.push_back(bytesOf(item, name));
    return list;
}

Platform::Problem problemFrom(const Json& object) {
    Platform::Problem problem(enumMember<Platform::Problem::Kind>(object, "kind", kLastProblemKind),
                              numberMember<int>(object, "error"), textMember(object, "subject"),
                              textMember(object, "place"),
                              numberMember<std::int64_t>(object, "number"),
                              numberMember<std::int64_t>(object, "total"));
    for (const auto& cause : arrayMember(object, "causes")) {
        problem.causes.push_back(problemFrom(cause));
    }
    return problem;
}

std::optional<Platform::Problem> optionalProblem(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (value.is_null()) return std::nullopt;
    return problemFrom(value);
}

template <class PathWithReason = PathProblem>
std::vector<PathWithReason> pathProblemsFrom(const Json& object, const char* name) {
    std::vector<PathWithReason> problems;
    for (const auto& item : arrayMember(object, name)) {
        problems.push_back({textMember(item, "path"), problemFrom(member(item, "reason"))});
    }
    return problems;
}

std::vector<SuspectList> suspectsFrom(const Json& object) {
    std::vector<SuspectList> suspects;
    for (const auto& item : arrayMember(object, "suspects")) {
        suspects.push_back({textMember(item, "path"), textsMember(item, "threats"),
                            optionalTextMember(item, "program"),
                            enumMember<SuspectList::Kind>(item, "kind", kLastSuspectKind),
                            optionalTextMember(item, "libraries")});
    }
    return suspects;
}

Session::ThreatListing listingFrom(const Json& object) {
    Session::ThreatListing listing;
    const Json& threats = member(object, "threats");
    if (!threats.is_object()) throw BadMember{"threats"};
    for (const auto& [name, paths] : threats.items()) {
        auto& list = listing.threats[bytesOf(Json(name), "threats")];
        if (!paths.is_array()) throw BadMember{"threats"};
        for (const auto& path : paths) list.push_back(bytesOf(path, "threats"));
    }
    for (const auto& pair : arrayMember(object, "sizes")) {
        if (!pair.is_array() || pair.size() != 2) throw BadMember{"sizes"};
        std::optional<std::uint64_t> size;
        if (pair[1].is_number_unsigned()) {
            size = pair[1].get<std::uint64_t>();
        } else if (!pair[1].is_null()) {
            throw BadMember{"sizes"};
        }
        listing.sizes[bytesOf(pair[0], "sizes")] = size;
    }
    return listing;
}

RemovalPlan stepsFrom(const Json& value) {
    if (!value.is_array()) throw BadMember{"steps"};
    RemovalPlan steps;
    for (const auto& item : value) {
        RemovalStep step;
        step.action = enumMember<RemovalStep::Action>(item, "action", kLastAction);
        step.role = enumMember<RemovalStep::Role>(item, "role", kLastRole);
        step.path = textMember(item, "path");
        step.key = textMember(item, "key");
        step.outcome = enumMember<RemovalStep::Outcome>(item, "outcome", kLastOutcome);
        step.reason = optionalProblem(item, "reason");
        if (const Json& kept = member(item, "kept"); !kept.is_null()) {
            step.kept = RemovalStep::Kept{
                textMember(kept, "entry"), numberMember<int>(kept, "item"),
                textsMember(kept, "also_removed"), textsMember(kept, "deleted_inside")};
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

Session::Target targetFrom(const Json& object) {
    Session::Target target;
    target.root = textMember(object, "root");
    target.homes = textsMember(object, "homes");
    target.launchctl = optionalTextMember(object, "launchctl");
    return target;
}

Session::ScanOutcome scanFrom(const Json& object) {
    Session::ScanOutcome outcome;
    outcome.found = listingFrom(member(object, "found"));
    outcome.unexamined = pathProblemsFrom(object, "unexamined");
    outcome.suspects = suspectsFrom(object);
    outcome.cancelled = boolMember(object, "cancelled");
    return outcome;
}

Session::CleanOutcome cleanFrom(const Json& object) {
    Session::CleanOutcome outcome;
    outcome.found = listingFrom(member(object, "found"));
    outcome.removalFailures = textsMember(object, "removal_failures");
    for (const auto& item : arrayMember(object, "failure_reasons")) {
        outcome.failureReasons.emplace(textMember(item, "path"),
                                       problemFrom(member(item, "reason")));
    }
    outcome.unexamined = pathProblemsFrom(object, "unexamined");
    outcome.suspects = suspectsFrom(object);
    outcome.steps = stepsFrom(member(object, "steps"));
    outcome.remaining = listingFrom(member(object, "remaining"));
    outcome.dryRun = boolMember(object, "dry_run");
    if (const Json& plan = member(object, "plan"); !plan.is_null()) outcome.plan = stepsFrom(plan);
    outcome.launchctlProgram = optionalTextMember(object, "launchctl");
    outcome.quarantineEntry = optionalTextMember(object, "quarantine_entry");
    outcome.refusal = optionalProblem(object, "refusal");
    outcome.quarantineUnavailable = boolMember(object, "quarantine_unavailable");
    outcome.cancelled = boolMember(object, "cancelled");
    return outcome;
}

Quarantine::RestoreOutcome restoreFrom(const Json& object) {
    Quarantine::RestoreOutcome outcome;
    outcome.entryIds = textsMember(object, "entries");
    outcome.restored = textsMember(object, "restored");
    outcome.refused = pathProblemsFrom<Quarantine::RefusedPath>(object, "refused");
    outcome.notes = pathProblemsFrom<Quarantine::RefusedPath>(object, "notes");
    outcome.error = optionalProblem(object, "error");
    outcome.restoredLists = textsMember(object, "restored_lists");
    for (const auto& pair : arrayMember(object, "threats")) {
        if (!pair.is_array() || pair.size() != 2) throw BadMember{"threats"};
        outcome.threats[bytesOf(pair[0], "threats")] = bytesOf(pair[1], "threats");
    }
    return outcome;
}

QuarantineEntries entriesFrom(const Json& object) {
    QuarantineEntries list;
    for (const auto& item : arrayMember(object, "entries")) {
        list.entries.push_back({textMember(item, "id"), textMember(item, "created"),
                                optionalTextMember(item, "restored"),
                                numberMember<std::size_t>(item, "items")});
    }
    list.unreadable = numberMember<std::size_t>(object, "unreadable");
    return list;
}

// A request names only the members its kind has: a typo or an extra is an error, never ignored.
void onlyMembers(const Json& object, std::initializer_list<const char*> allowed) {
    const std::set<std::string> names(allowed.begin(), allowed.end());
    for (const auto& [name, value] : object.items()) {
        if (name != "request" && !names.contains(name)) throw BadMember{name};
    }
}

std::variant<Request, ProtocolError> requestFrom(const Json& object) {
    const Json& kind = member(object, "request");
    if (!kind.is_string()) throw BadMember{"request"};
    const std::string& name = kind.get_ref<const std::string&>();
    if (name == "target") {
        onlyMembers(object, {"root"});
        UseTarget use;
        if (object.contains("root")) use.root = textMember(object, "root");
        return use;
    }
    if (name == "clean") {
        onlyMembers(object, {"dry_run"});
        return Clean{object.contains("dry_run") && boolMember(object, "dry_run")};
    }
    if (name == "restore") {
        onlyMembers(object, {"entry"});
        return RestoreEntry{textMember(object, "entry")};
    }
    onlyMembers(object, {});
    if (name == "scan") return Scan{};
    if (name == "quarantine") return ListQuarantine{};
    if (name == "stop") return Stop{};
    if (name == "quit") return Quit{};
    return ProtocolError{"unknown-request", name};
}

Event eventFrom(const Json& object) {
    const std::string name = textMember(object, "event");
    if (name == "hello") {
        return Hello{numberMember<int>(object, "protocol"), textMember(object, "version")};
    }
    if (name == "target") {
        return TargetChosen{targetFrom(member(object, "target")), textsMember(object, "warnings")};
    }
    if (name == "progress") {
        return Progress{numberMember<std::uint64_t>(object, "examined"),
                        textMember(object, "place")};
    }
    if (name == "scanned") return Scanned{scanFrom(member(object, "outcome"))};
    if (name == "cleaned") return Cleaned{cleanFrom(member(object, "outcome"))};
    if (name == "quarantine") return entriesFrom(object);
    if (name == "restored") return Restored{restoreFrom(member(object, "outcome"))};
    if (name == "error") {
        return Failed{{textMember(object, "code"), textMember(object, "detail")}};
    }
    throw BadMember{"event"};
}

// The JSON object of a line, or why there is none; depth is checked before anything is built.
std::variant<Json, ProtocolError> objectOf(std::string_view line, std::size_t maxBytes) {
    if (line.size() > maxBytes) return ProtocolError{"line-too-long", std::to_string(maxBytes)};
    if (nestingDepth(line, kMaxNesting) > kMaxNesting) {
        return ProtocolError{"too-deep", std::to_string(kMaxNesting)};
    }
    Json object = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded()) return ProtocolError{"not-json", {}};
    if (!object.is_object()) return ProtocolError{"not-an-object", {}};
    return object;
}

// The value a line holds, read by reader; every way a line can be wrong ends here as an error.
template <class Value, class Reader>
std::variant<Value, ProtocolError> readLine(std::string_view line, std::size_t maxBytes,
                                            Reader reader) {
    auto parsed = objectOf(line, maxBytes);
    if (auto* error = std::get_if<ProtocolError>(&parsed)) return *error;
    try {
        return reader(std::get<Json>(parsed));
    } catch (const BadMember& bad) {
        return ProtocolError{"bad-member", bad.name};
    } catch (const nlohmann::json::exception&) {
        return ProtocolError{"bad-member", {}};
    }
}

}  // namespace

int nestingDepth(std::string_view json, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t at = 0; at < json.size() && deepest <= limit; ++at) {
        const char c = json[at];
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string requestLine(const Request& request) {
    return std::visit(RequestWriter{}, request).dump();
}

std::string eventLine(const Event& event) { return std::visit(EventWriter{}, event).dump(); }

std::variant<Request, ProtocolError> parseRequest(std::string_view line) {
    return readLine<Request>(line, kMaxRequestBytes, requestFrom);
}

std::variant<Event, ProtocolError> parseEvent(std::string_view line) {
    return readLine<Event>(line, kMaxEventBytes, [](const Json& object) {
        return std::variant<Event, ProtocolError>(eventFrom(object));
    });
}

}  // namespace Worker
