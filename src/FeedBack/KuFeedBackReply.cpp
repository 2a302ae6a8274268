// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuFeedBackReply.h"

#include <libxml/parser.h>

#include <cstring>
#include <limits>
#include <mutex>

#include "FeedBack/KuXml.h"
#include "FeedBack/KuXmlText.h"
#include "Platform/Utf8.h"

namespace {

// Tolerant, and closed to the outside: no entity substitution (which would read file:// and
// other external entities even without network access), no external DTD, the parser's size
// limits kept.
constexpr int kReplyParseOptions =
    XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void initialiseParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

bool hasName(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// All text inside the node, nested elements included; entity references stay unexpanded.
void appendTextContent(const xmlNode* node, std::string& text) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content) text += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            appendTextContent(child, text);
        }
    }
}

std::optional<std::string> firstChildText(const xmlNode* root, const char* name) {
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (!hasName(child, name)) continue;
        std::string text;
        appendTextContent(child, text);
        return text;
    }
    return std::nullopt;
}

}  // namespace

std::optional<KuFeedBackReply> KuFeedBackReply::fromXML(const std::optional<std::string>& data) {
    if (!data || !Platform::isValidUtf8(*data)) return std::nullopt;
    initialiseParserOnce();
    KuFeedBackReply reply;
    if (data->size() > static_cast<size_t>(std::numeric_limits<int>::max())) return reply;
    KuXmlDoc document(xmlReadMemory(data->data(), static_cast<int>(data->size()), nullptr, "UTF-8",
                                    kReplyParseOptions));
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root) return reply;
    reply.status = firstChildText(root, "status");
    reply.msg = firstChildText(root, "msg");
    reply.version = firstChildText(root, "version");
    return reply;
}
