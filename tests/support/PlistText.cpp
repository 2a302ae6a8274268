// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlistText.h"

#include <plist/plist.h>

#include <memory>

namespace TestSupport {

std::string xmlPlist(const std::string& dictionaryBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictionaryBody + "\n</dict>\n</plist>\n";
}

std::string binaryPlistFromXml(const std::string& xml) {
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
    std::unique_ptr<void, void (*)(plist_t)> owned(node, plist_free);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (node) plist_to_bin(node, &bytes, &length);
    std::string binary(bytes ? bytes : "", length);
    plist_to_bin_free(bytes);
    return binary;
}

}  // namespace TestSupport
