// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the feedback request document from arbitrary texts and reads it back with libxml2 in
// strict mode. Every text comes back as the writer promises: valid XML texts unchanged, others
// with what XML 1.0 cannot carry replaced or dropped exactly as KuXmlText::characterData says.
// Threat elements are named as the service knows the threats ("OSX/Flashback"), which is not an
// XML name, so the document is read with one plain threat name in their place.

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FeedBack/KuFeedBackDocument.h"
#include "FeedBack/KuXml.h"
#include "FeedBack/KuXmlText.h"

namespace {

constexpr const char* kFieldNames[] = {"seria_number", "os_version", "mode_name",
                                       "mail",         "feedback",   "tool_version"};

// The input cut at zero bytes into up to `count` texts (a path holds no zero byte).
std::vector<std::string> textsOf(std::string_view input, std::size_t count) {
    std::vector<std::string> texts;
    while (texts.size() < count && !input.empty()) {
        const std::size_t zero = input.find('\0');
        texts.emplace_back(input.substr(0, zero));
        input.remove_prefix(zero == std::string_view::npos ? input.size() : zero + 1);
    }
    return texts;
}

std::string textOf(const xmlNode* element) {
    KuXmlChars content(xmlNodeGetContent(element));
    return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

const xmlNode* nextElement(const xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

void expectText(const xmlNode* element, const char* name, const std::string& written) {
    if (!element || std::strcmp(reinterpret_cast<const char*>(element->name), name) != 0) {
        __builtin_trap();
    }
    const std::string expected = KuXmlText::characterData(written);
    if (textOf(element) != expected) __builtin_trap();
    if (expected == written && textOf(element) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> texts = textsOf(input, 9);
    KuFeedBackFields fields;
    KuThreatFiles files;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i < std::size(kFieldNames)) {
            fields.emplace_back(kFieldNames[i], texts[i]);
        } else {
            files["Flashback"].push_back(texts[i]);
        }
    }

    const std::string document = KuFeedBackDocument::render(files, fields);
    KuXmlDoc parsed(xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                  "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!parsed) __builtin_trap();  // strict parsing: any repair would have failed here
    const xmlNode* root = xmlDocGetRootElement(parsed.get());
    if (!root || std::strcmp(reinterpret_cast<const char*>(root->name), "root") != 0) {
        __builtin_trap();
    }
    const xmlNode* child = nextElement(root->children);
    if (!files.empty()) {
        const xmlNode* threat = nextElement(child ? child->children : nullptr);
        const xmlNode* path = nextElement(threat ? threat->children : nullptr);
        for (const std::string& written : files["Flashback"]) {
            expectText(path, "filePath", written);
            path = nextElement(path->next);
        }
        if (path) __builtin_trap();
        child = nextElement(child->next);
    }
    for (const auto& [name, written] : fields) {
        expectText(child, name.c_str(), written);
        child = nextElement(child->next);
    }
    if (child) __builtin_trap();
    return 0;
}
