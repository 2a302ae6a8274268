// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Manifest.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "Platform/Utf8.h"

namespace Quarantine {
namespace {

using Json = nlohmann::ordered_json;

constexpr Item::Type kTypes[] = {Item::Type::kFile, Item::Type::kLink, Item::Type::kFolder};

// A path is bytes: one that is not UTF-8 is written as {"hex": "..."} so it comes back unchanged.
Json bytesValue(const std::string& bytes) {
    if (Platform::isValidUtf8(bytes)) return bytes;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xf];
    }
    return Json{{"hex", hex}};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> bytesFrom(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_object() || !value.contains("hex") || !value["hex"].is_string()) {
        return std::nullopt;
    }
    const auto& hex = value["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

Json timeValue(const FileTime& time) {
    return {{"seconds", time.seconds}, {"nanoseconds", time.nanoseconds}};
}

Json itemValue(const Item& item) {
    Json value = {{"item", item.number},
                  {"path", bytesValue(item.path)},
                  {"confined_to", bytesValue(item.confinedTo)},
                  {"threat", bytesValue(item.threat)},
                  {"role", item.role},
                  {"action", item.action},
                  {"type", typeName(item.type)},
                  {"size", item.size},
                  {"mode", item.mode},
                  {"owner", item.owner},
                  {"group", item.group},
                  {"modified", timeValue(item.modified)},
                  {"folder_modified", timeValue(item.folderModified)},
                  {"sha256", item.sha256}};
    if (item.repairedSha256) value["repaired_sha256"] = *item.repairedSha256;
    if (item.linkTarget) value["link_target"] = bytesValue(*item.linkTarget);
    value["stored_as"] = item.storedAs;
    if (item.partOf) value["part_of"] = *item.partOf;
    Json alsoRemoved = Json::array();
    for (const auto& text : item.alsoRemoved) alsoRemoved.push_back(bytesValue(text));
    value["also_removed"] = std::move(alsoRemoved);
    value["restored"] = item.restored;
    return value;
}

// Reads the members of one JSON object, noting the first that is missing or of the wrong kind.
class Reader {
  public:
    explicit Reader(const Json& object) : object_(object) {}

    template <class Number>
    Number number(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_number_integer()) return fail<Number>(name);
        return value->get<Number>();
    }
    std::string text(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_string()) return fail<std::string>(name);
        return value->get<std::string>();
    }
    std::string bytes(const char* name) {
        const Json* value = member(name);
        auto bytes = value ? bytesFrom(*value) : std::nullopt;
        return bytes ? *bytes : fail<std::string>(name);
    }
    bool flag(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_boolean()) return fail<bool>(name);
        return value->get<bool>();
    }
    FileTime time(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_object()) return fail<FileTime>(name);
        Reader inner(*value);
        FileTime time{inner.number<std::int64_t>("seconds"),
                      inner.number<std::int64_t>("nanoseconds")};
        return inner.problem().empty() ? time : fail<FileTime>(name);
    }
    bool has(const char* name) const { return object_.contains(name); }
    const Json* member(const char* name) const {
        auto found = object_.find(name);
        return found == object_.end() ? nullptr : &*found;
    }
    template <class Value>
    Value fail(const char* name) {
        if (problem_.empty()) problem_ = std::string("\"") + name + "\" is missing or malformed";
        return Value{};
    }
    const std::string& problem() const { return problem_; }

  private:
    const Json& object_;
    std::string problem_;
};

std::variant<Item, std::string> itemFrom(const Json& value) {
    if (!value.is_object()) return std::string("an item is not an object");
    Reader read(value);
    Item item;
    item.number = read.number<int>("item");
    item.path = read.bytes("path");
    item.confinedTo = read.bytes("confined_to");
    item.threat = read.bytes("threat");
    item.role = read.text("role");
    item.action = read.text("action");
    const std::string type = read.text("type");
    bool knownType = false;
    for (auto candidate : kTypes) {
        if (typeName(candidate) == type) {
            item.type = candidate;
            knownType = true;
        }
    }
    if (!knownType) read.fail<int>("type");
    item.size = read.number<std::uint64_t>("size");
    item.mode = read.number<unsigned>("mode") & 07777;
    item.owner = read.number<uid_t>("owner");
    item.group = read.number<gid_t>("group");
    item.modified = read.time("modified");
    item.folderModified = read.time("folder_modified");
    item.sha256 = read.text("sha256");
    if (read.has("repaired_sha256")) item.repairedSha256 = read.text("repaired_sha256");
    if (read.has("link_target")) item.linkTarget = read.bytes("link_target");
    item.storedAs = read.text("stored_as");
    if (read.has("part_of")) item.partOf = read.number<int>("part_of");
    if (const Json* alsoRemoved = read.member("also_removed");
        alsoRemoved && alsoRemoved->is_array()) {
        for (const auto& text : *alsoRemoved) {
            if (auto bytes = bytesFrom(text)) item.alsoRemoved.push_back(*bytes);
        }
    }
    item.restored = read.flag("restored");
    if (!read.problem().empty()) return read.problem();
    return item;
}

}  // namespace

std::string_view typeName(Item::Type type) {
    switch (type) {
        case Item::Type::kFile:
            return "file";
        case Item::Type::kLink:
            return "link";
        case Item::Type::kFolder:
            return "folder";
    }
    return "file";
}

std::string utcText(std::int64_t secondsSinceEpoch) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    char text[32] = "";
    if (::gmtime_r(&when, &parts)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string manifestText(const Entry& entry) {
    Json homes = Json::array();
    for (const auto& home : entry.homes) homes.push_back(bytesValue(home));
    Json items = Json::array();
    for (const auto& item : entry.items) items.push_back(itemValue(item));
    Json document = {{"version", Entry::kVersion},
                     {"id", entry.id},
                     {"created", entry.created},
                     {"tool_version", entry.toolVersion},
                     {"target", {{"root", bytesValue(entry.targetRoot)}, {"homes", homes}}},
                     {"restored", entry.restored ? Json(*entry.restored) : Json(nullptr)},
                     {"items", std::move(items)}};
    return document.dump(2) + "\n";
}

std::variant<Entry, std::string> parseManifest(std::string_view text) {
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::string("not a manifest");
    Reader read(document);
    if (read.number<int>("version") != Entry::kVersion) {
        return std::string("a manifest of an unknown version");
    }
    Entry entry;
    entry.id = read.text("id");
    entry.created = read.text("created");
    entry.toolVersion = read.text("tool_version");
    const Json* target = read.member("target");
    if (!target || !target->is_object()) return std::string("\"target\" is missing or malformed");
    Reader readTarget(*target);
    entry.targetRoot = readTarget.bytes("root");
    if (const Json* homes = readTarget.member("homes"); homes && homes->is_array()) {
        for (const auto& home : *homes) {
            if (auto bytes = bytesFrom(home)) entry.homes.push_back(*bytes);
        }
    }
    if (const Json* restored = read.member("restored"); restored && restored->is_string()) {
        entry.restored = restored->get<std::string>();
    }
    const Json* items = read.member("items");
    if (!items || !items->is_array()) return std::string("\"items\" is missing or malformed");
    for (const auto& value : *items) {
        auto item = itemFrom(value);
        if (auto* problem = std::get_if<std::string>(&item)) return *problem;
        entry.items.push_back(std::get<Item>(std::move(item)));
    }
    if (!read.problem().empty()) return read.problem();
    if (!readTarget.problem().empty()) return readTarget.problem();
    return entry;
}

}  // namespace Quarantine
