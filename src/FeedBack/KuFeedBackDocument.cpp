// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuFeedBackDocument.h"

#include "FeedBack/KuXml.h"
#include "FeedBack/KuXmlText.h"

namespace {

// Text children go through xmlNewTextChild, which stores the text as it is and escapes it when
// the document is written; xmlNewChild would parse it as markup.
void addTextChild(xmlNode* parent, const std::string& name, std::string_view text) {
    const std::string characterData = KuXmlText::characterData(text);
    xmlNewTextChild(parent, nullptr, kuXmlString(name.c_str()), kuXmlString(characterData.c_str()));
}

// Threat names such as "OSX/Flashback" are not XML names; they are written as they are all the
// same, since the receiving service knows the threats by exactly these names.
void addFiles(xmlNode* root, const KuThreatFiles& files) {
    xmlNode* filesElement = xmlNewChild(root, nullptr, kuXmlString("files"), nullptr);
    for (const auto& [threatName, paths] : files) {
        if (paths.empty()) continue;
        xmlNode* threat =
            xmlNewChild(filesElement, nullptr, kuXmlString(threatName.c_str()), nullptr);
        for (const auto& path : paths) addTextChild(threat, "filePath", path);
    }
}

std::string rendered(xmlDoc* document) {
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &memory, &size, "UTF-8", 0);
    KuXmlChars owned(memory);
    if (!owned || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(owned.get()), static_cast<size_t>(size));
}

}  // namespace

std::string KuFeedBackDocument::render(const std::optional<KuThreatFiles>& files,
                                       const KuFeedBackFields& fields) {
    KuXmlDoc document(xmlNewDoc(kuXmlString("1.0")));
    if (!document) return {};
    xmlNode* root = xmlNewDocNode(document.get(), nullptr, kuXmlString("root"), nullptr);
    if (!root) return {};
    xmlDocSetRootElement(document.get(), root);
    if (files && !files->empty()) addFiles(root, *files);
    for (const auto& [name, text] : fields) addTextChild(root, name, text);
    return rendered(document.get());
}
