// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/PlistTextCheck.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Utf8.h"

namespace Platform {
namespace {

struct KeyDeleter {
    void operator()(char* key) const { std::free(key); }
};
using OwnedKey = std::unique_ptr<char, KeyDeleter>;

// XML 1.0 allows tab, line feed and carriage return among the C0 controls, and excludes the two
// non-characters U+FFFE and U+FFFF.
bool isXmlChar(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

PlistTexts classifyText(std::string_view text) {
    PlistTexts verdict = PlistTexts::kXmlSafe;
    while (!text.empty()) {
        auto decoded = decodeUtf8Char(text);
        if (!decoded) return PlistTexts::kNotUtf8;
        if (!isXmlChar(decoded->codePoint)) verdict = PlistTexts::kNeedsBinary;
        text.remove_prefix(decoded->length);
    }
    return verdict;
}

PlistTexts worse(PlistTexts a, PlistTexts b) { return a > b ? a : b; }

struct PendingNode {
    plist_t node;
    std::uint64_t depth;
};

PlistTexts classifyNode(plist_t node, std::uint64_t depth, std::vector<PendingNode>& pending) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? classifyText(std::string_view(text, length)) : PlistTexts::kXmlSafe;
        }
        case PLIST_ARRAY:
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
                pending.push_back({plist_array_get_item(node, i), depth + 1});
            }
            return PlistTexts::kXmlSafe;
        case PLIST_DICT: {
            PlistTexts verdict = PlistTexts::kXmlSafe;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            while (true) {
                char* rawKey = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, &rawKey, &value);
                OwnedKey key(rawKey);
                if (!value) break;
                if (key) verdict = worse(verdict, classifyText(key.get()));
                pending.push_back({value, depth + 1});
            }
            std::free(iter);
            return verdict;
        }
        default:
            return PlistTexts::kXmlSafe;
    }
}

}  // namespace

PlistTexts classifyPlistTexts(plist_t root) { return examinePlistTree(root).texts; }

PlistTreeFacts examinePlistTree(plist_t root) {
    PlistTreeFacts facts;
    std::vector<PendingNode> pending{{root, 1}};
    while (!pending.empty() && facts.texts != PlistTexts::kNotUtf8) {
        const PendingNode next = pending.back();
        pending.pop_back();
        if (!next.node) continue;
        facts.depthSum += next.depth;
        facts.texts = worse(facts.texts, classifyNode(next.node, next.depth, pending));
    }
    return facts;
}

}  // namespace Platform
