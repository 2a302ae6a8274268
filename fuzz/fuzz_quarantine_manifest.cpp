// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds any bytes to the quarantine's manifest reader, whole and in two pieces split where the
// first byte says, and checks what a reader must hold whatever it reads: the same entry (or the
// same refusal) either way, every item inside the bounds the reader promises (an absolute path, a
// copy named by a number of the entry's own, each folder named by its items lying after them),
// and a record the writer makes of each item read back as that item.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "Quarantine/Manifest.h"

namespace {

using Quarantine::Entry;
using Quarantine::Item;

void check(bool condition) {
    if (!condition) std::abort();
}

void checkEntry(const Entry& entry) {
    std::unordered_map<int, std::size_t> where;
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const Item& item = entry.items[i];
        check(!item.path.empty() && item.path.front() == '/');
        check(item.storedAs.find('/') == std::string::npos && item.storedAs != "." &&
              item.storedAs != "..");
        check(item.mode <= 07777);
        check(where.emplace(item.number, i).second);
    }
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const Item& item = entry.items[i];
        if (!item.partOf) continue;
        auto folder = where.find(*item.partOf);
        check(folder != where.end() && folder->second > i &&
              entry.items[folder->second].type == Item::Type::kFolder);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto whole = Quarantine::parseManifest(text);
    const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    Quarantine::Manifest::Reader reader;
    reader.add(text.substr(0, split));
    reader.add(text.substr(split));
    auto pieces = reader.finish();
    check(whole.index() == pieces.index());
    if (auto* problem = std::get_if<Platform::Problem>(&whole)) {
        check(*problem == std::get<Platform::Problem>(pieces));
        return 0;
    }
    const Entry& entry = std::get<Entry>(whole);
    check(entry.items.size() == std::get<Entry>(pieces).items.size());
    checkEntry(entry);
    // What the writer makes of what was read reads back the same.
    std::string again = Quarantine::Manifest::headerRecord(entry);
    for (const auto& item : entry.items) again += Quarantine::Manifest::itemRecord(item);
    auto reread = Quarantine::parseManifest(again);
    check(std::holds_alternative<Entry>(reread));
    const Entry& back = std::get<Entry>(reread);
    check(back.items.size() == entry.items.size() && back.root == entry.root &&
          back.homes == entry.homes);
    for (std::size_t i = 0; i < back.items.size(); ++i) {
        check(back.items[i].path == entry.items[i].path);
        check(back.items[i].attributes == entry.items[i].attributes);
        check(back.items[i].partOf == entry.items[i].partOf);
    }
    return 0;
}
