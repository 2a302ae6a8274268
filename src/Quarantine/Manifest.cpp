// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Manifest.h"

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "Platform/Utf8.h"

namespace Quarantine {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Problem;
using Kind = Platform::Problem::Kind;

constexpr Item::Type kTypes[] = {
    Item::Type::kFile,   Item::Type::kLink,       Item::Type::kFolder,     Item::Type::kFifo,
    Item::Type::kSocket, Item::Type::kCharDevice, Item::Type::kBlockDevice};

// A path is bytes: one that is not UTF-8 is written as {"hex": "..."} so it comes back unchanged.
Json bytesValue(const std::string& bytes) {
    if (Platform::isValidUtf8(bytes)) return bytes;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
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
    if (!value.is_object() || value.size() != 1 || !value.contains("hex") ||
        !value["hex"].is_string()) {
        return std::nullopt;
    }
    const auto& hex = value["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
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

Json baseValue(const Base& base) {
    Json value = {{"path", bytesValue(base.path)}};
    if (base.pinned()) {
        value["resolved"] = bytesValue(base.resolved);
        value["device"] = base.device;
        value["inode"] = base.inode;
    }
    return value;
}

// A copy is named by a number of the entry's own: nothing else is ever opened in its folder.
bool isCopyName(const std::string& name) {
    return name.empty() || (name.size() <= 10 && std::all_of(name.begin(), name.end(), [](char c) {
                                return c >= '0' && c <= '9';
                            }));
}

bool isDigest(const std::string& text) {
    return text.empty() || (text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
                                return hexDigit(c) >= 0;
                            }));
}

// Reads the members of one JSON object, noting the first that is missing or of the wrong kind.
class Members {
  public:
    explicit Members(const Json& object) : object_(object) {}

    template <class Number>
    Number number(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_number_integer()) return fail<Number>(name);
        if (value->is_number_unsigned()) {
            const auto wide = value->get<std::uint64_t>();
            if (!fits<Number>(wide)) return fail<Number>(name);
            return static_cast<Number>(wide);
        }
        const auto wide = value->get<std::int64_t>();
        if (!fits<Number>(wide)) return fail<Number>(name);
        return static_cast<Number>(wide);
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
    FileTime time(const char* name) {
        const Json* value = member(name);
        if (!value || !value->is_object()) return fail<FileTime>(name);
        Members inner(*value);
        FileTime time{inner.number<std::int64_t>("seconds"),
                      inner.number<std::int64_t>("nanoseconds")};
        return inner.ok() ? time : fail<FileTime>(name);
    }
    const Json* array(const char* name) {
        const Json* value = member(name);
        if (value && value->is_array()) return value;
        return fail<const Json*>(name);
    }
    bool has(const char* name) const { return object_.contains(name); }
    const Json* member(const char* name) const {
        auto found = object_.find(name);
        return found == object_.end() ? nullptr : &*found;
    }
    template <class Value>
    Value fail(const char* name) {
        if (!failed_) failed_ = name;
        return Value{};
    }
    bool ok() const { return !failed_; }
    const char* failed() const { return failed_; }

  private:
    template <class Number, class Wide>
    static bool fits(Wide wide) {
        return std::in_range<Number>(wide);
    }

    const Json& object_;
    const char* failed_ = nullptr;
};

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
    if (item.type == Item::Type::kCharDevice || item.type == Item::Type::kBlockDevice) {
        value["device_number"] = item.deviceNumber;
    }
    Json alsoRemoved = Json::array();
    for (const auto& text : item.alsoRemoved) alsoRemoved.push_back(bytesValue(text));
    value["also_removed"] = std::move(alsoRemoved);
    if (!item.attributes.empty()) {
        Json attributes = Json::array();
        for (const auto& attribute : item.attributes) {
            attributes.push_back(
                {{"name", bytesValue(attribute.name)}, {"value", bytesValue(attribute.value)}});
        }
        value["attributes"] = std::move(attributes);
    }
    return value;
}

std::string line(const Json& record) { return record.dump() + "\n"; }

Problem malformed(std::size_t line, const char* member) {
    return Problem(Kind::kManifestMalformed, 0, member ? member : "", {},
                   static_cast<std::int64_t>(line));
}

std::optional<Base> baseFrom(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    Members read(value);
    Base base;
    base.path = read.bytes("path");
    if (read.has("resolved")) {
        base.resolved = read.bytes("resolved");
        base.device = read.number<std::uint64_t>("device");
        base.inode = read.number<std::uint64_t>("inode");
        if (base.resolved.empty() || base.resolved.front() != '/') return std::nullopt;
    }
    if (!read.ok() || base.path.empty() || base.path.front() != '/') return std::nullopt;
    return base;
}

// An item record, or the member that is wrong.
std::variant<Item, const char*> itemFrom(const Json& value) {
    Members read(value);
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
    item.mode = read.number<unsigned>("mode");
    if (item.mode > 07777) read.fail<int>("mode");
    item.owner = read.number<uid_t>("owner");
    item.group = read.number<gid_t>("group");
    item.modified = read.time("modified");
    item.folderModified = read.time("folder_modified");
    item.sha256 = read.text("sha256");
    if (!isDigest(item.sha256)) read.fail<int>("sha256");
    if (read.has("repaired_sha256")) {
        item.repairedSha256 = read.text("repaired_sha256");
        if (!isDigest(*item.repairedSha256)) read.fail<int>("repaired_sha256");
    }
    if (read.has("link_target")) item.linkTarget = read.bytes("link_target");
    item.storedAs = read.text("stored_as");
    if (!isCopyName(item.storedAs)) read.fail<int>("stored_as");
    if (read.has("part_of")) item.partOf = read.number<int>("part_of");
    if (read.has("device_number")) item.deviceNumber = read.number<std::uint64_t>("device_number");
    if (const Json* alsoRemoved = read.array("also_removed")) {
        for (const auto& text : *alsoRemoved) {
            auto bytes = bytesFrom(text);
            if (!bytes) return "also_removed";
            item.alsoRemoved.push_back(std::move(*bytes));
        }
    }
    if (read.has("attributes")) {
        if (const Json* attributes = read.array("attributes")) {
            for (const auto& attribute : *attributes) {
                if (!attribute.is_object()) return "attributes";
                Members one(attribute);
                Attribute kept{one.bytes("name"), one.bytes("value")};
                if (!one.ok() || kept.name.empty()) return "attributes";
                item.attributes.push_back(std::move(kept));
            }
        }
    }
    if (!read.ok()) return read.failed();
    if (item.number <= 0) return "item";
    if (item.partOf && *item.partOf <= 0) return "part_of";
    if (item.path.empty() || item.path.front() != '/') return "path";
    return item;
}

}  // namespace

const Base* Entry::baseNamed(const std::string& path) const {
    if (root.path == path) return &root;
    for (const auto& home : homes) {
        if (home.path == path) return &home;
    }
    return nullptr;
}

std::string_view typeName(Item::Type type) {
    switch (type) {
        case Item::Type::kFile:
            return "file";
        case Item::Type::kLink:
            return "link";
        case Item::Type::kFolder:
            return "folder";
        case Item::Type::kFifo:
            return "fifo";
        case Item::Type::kSocket:
            return "socket";
        case Item::Type::kCharDevice:
            return "character device";
        case Item::Type::kBlockDevice:
            return "block device";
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

namespace Manifest {

std::string headerRecord(const Entry& entry) {
    Json homes = Json::array();
    for (const auto& home : entry.homes) homes.push_back(baseValue(home));
    return line({{"version", Entry::kVersion},
                 {"id", entry.id},
                 {"created", entry.created},
                 {"tool_version", bytesValue(entry.toolVersion)},
                 {"target", {{"root", baseValue(entry.root)}, {"homes", std::move(homes)}}}});
}

std::string itemRecord(const Item& item) { return line(itemValue(item)); }

std::string discardedRecord(int item) { return line({{"discarded", item}}); }

std::string stayedRecord(int item) { return line({{"stayed", item}}); }

std::string restoredRecord(int item, const std::string& when) {
    return line({{"restored", item}, {"at", when}});
}

std::optional<Problem> problemWithRecord(std::string_view record) {
    if (record.size() > kMaxRecordBytes) return Problem(Kind::kTooLarge);
    int depth = 0;
    std::size_t values = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : record) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxDepth) {
                    return Problem(Kind::kTooDeep, 0, {}, {}, kMaxDepth);
                }
                [[fallthrough]];
            case ',':
                if (++values > kMaxRecordValues) return Problem(Kind::kTooManyValues);
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

void Reader::add(std::string_view piece) {
    if (problem_) return;
    total_ += piece.size();
    if (total_ > kMaxBytes) {
        fail(Problem(Kind::kLargerThan, 0, {}, {},
                     static_cast<std::int64_t>(kMaxBytes / (1024 * 1024))));
        return;
    }
    while (!piece.empty() && !problem_) {
        const std::size_t end = piece.find('\n');
        if (end == std::string_view::npos) {
            pending_.append(piece);
            if (pending_.size() > kMaxRecordBytes) fail(Problem(Kind::kTooLarge));
            return;
        }
        if (pending_.empty()) {
            takeLine(piece.substr(0, end));
        } else {
            pending_.append(piece.substr(0, end));
            takeLine(pending_);
            pending_.clear();
        }
        piece.remove_prefix(end + 1);
    }
}

void Reader::fail(Problem problem) {
    if (!problem_) problem_ = std::move(problem);
    pending_.clear();
    pending_.shrink_to_fit();
}

void Reader::takeLine(std::string_view line) {
    ++line_;
    if (auto problem = problemWithRecord(line)) {
        fail(std::move(*problem));
        return;
    }
    if (!entry_) {
        takeHeader(line);
    } else {
        takeRecord(line);
    }
}

void Reader::takeHeader(std::string_view line) {
    const Json document = Json::parse(line.begin(), line.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        fail(malformed(line_, ""));
        return;
    }
    Members read(document);
    if (read.number<int>("version") != Entry::kVersion || !read.ok()) {
        fail(Problem(Kind::kManifestUnknownVersion));
        return;
    }
    Entry entry;
    entry.id = read.text("id");
    entry.created = read.text("created");
    entry.toolVersion = read.bytes("tool_version");
    const Json* target = read.member("target");
    if (!read.ok() || !target || !target->is_object()) {
        fail(malformed(line_, read.ok() ? "target" : read.failed()));
        return;
    }
    auto root = target->contains("root") ? baseFrom((*target)["root"]) : std::nullopt;
    if (!root) {
        fail(malformed(line_, "root"));
        return;
    }
    entry.root = std::move(*root);
    const Json* homes = target->contains("homes") ? &(*target)["homes"] : nullptr;
    if (!homes || !homes->is_array()) {
        fail(malformed(line_, "homes"));
        return;
    }
    for (const auto& value : *homes) {
        auto home = baseFrom(value);
        if (!home) {
            fail(malformed(line_, "homes"));
            return;
        }
        entry.homes.push_back(std::move(*home));
    }
    entry_ = std::move(entry);
}

void Reader::takeRecord(std::string_view line) {
    const Json record = Json::parse(line.begin(), line.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        fail(malformed(line_, ""));
        return;
    }
    // A record that marks an item names one already read.
    for (const char* mark : {"discarded", "stayed", "restored"}) {
        if (!record.contains(mark)) continue;
        Members read(record);
        const int number = read.number<int>(mark);
        const std::string when = std::string_view(mark) == "restored" ? read.text("at") : "";
        auto found = index_.find(number);
        if (!read.ok() || found == index_.end()) {
            fail(malformed(line_, read.ok() ? mark : read.failed()));
            return;
        }
        Item& item = entry_->items[found->second];
        if (std::string_view(mark) == "discarded") {
            discarded_.insert(number);
        } else if (std::string_view(mark) == "stayed") {
            item.stayed = true;
        } else {
            item.restored = true;
            if (!entry_->restored || *entry_->restored < when) entry_->restored = when;
        }
        return;
    }
    auto item = itemFrom(record);
    if (auto* member = std::get_if<const char*>(&item)) {
        fail(malformed(line_, *member));
        return;
    }
    Item& read = std::get<Item>(item);
    if (!index_.emplace(read.number, entry_->items.size()).second) {
        fail(malformed(line_, "item"));
        return;
    }
    entry_->items.push_back(std::move(read));
    lineOf_.push_back(line_);
}

std::variant<Entry, Problem> Reader::finish() {
    // A last record without its line end was cut off while it was written: the removal it was
    // for waits until the record is on disk, so that original was never changed.
    pending_.clear();
    if (problem_) return *problem_;
    if (!entry_) return malformed(1, "version");
    Entry entry = std::move(*entry_);
    entry_.reset();
    // A folder's items go with it; each item names a folder that comes after it.
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const Item& item = entry.items[i];
        if (!item.partOf) continue;
        auto folder = index_.find(*item.partOf);
        if (folder == index_.end() || folder->second <= i ||
            entry.items[folder->second].type != Item::Type::kFolder) {
            return malformed(lineOf_[i], "part_of");
        }
    }
    for (auto item = entry.items.rbegin(); item != entry.items.rend(); ++item) {
        if (item->partOf && discarded_.contains(*item->partOf)) discarded_.insert(item->number);
    }
    std::erase_if(entry.items,
                  [this](const Item& item) { return discarded_.contains(item.number); });
    return entry;
}

}  // namespace Manifest

std::variant<Entry, Problem> parseManifest(std::string_view text) {
    Manifest::Reader reader;
    reader.add(text);
    return reader.finish();
}

}  // namespace Quarantine
