// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlistFixtures.h"

#include <utility>
#include <vector>

#include "BinaryPlistBuilder.h"

namespace TestSupport {

std::string nestedXmlPlist(int depth) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    xml += "<dict><key>k</key>";
    for (int i = 1; i < depth; ++i) xml += "<array>";
    xml += "<string>bottom</string>";
    for (int i = 1; i < depth; ++i) xml += "</array>";
    xml += "</dict>\n</plist>\n";
    return xml;
}

std::string nestedBinaryPlist(int depth) {
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index inner = builder.addString("bottom");
    for (int i = 1; i < depth; ++i) inner = builder.addArray({inner});
    BinaryPlistBuilder::Index key = builder.addString("k");
    return builder.build(builder.addDictionary({{key, inner}}));
}

std::string nestedOldStylePlist(int depth) {
    std::string text = "{ k = ";
    for (int i = 1; i < depth; ++i) text += "(";
    text += "bottom";
    for (int i = 1; i < depth; ++i) text += ")";
    text += "; }\n";
    return text;
}

std::string chainedSegmentsBinaryPlist(int segments, int length) {
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index previousHead = builder.addString("bottom");
    std::vector<std::pair<BinaryPlistBuilder::Index, BinaryPlistBuilder::Index>> entries;
    for (int segment = 0; segment < segments; ++segment) {
        BinaryPlistBuilder::Index head = previousHead;
        for (int i = 0; i < length; ++i) head = builder.addArray({head});
        entries.emplace_back(builder.addString("k" + std::to_string(segment)), head);
        previousHead = head;
    }
    return builder.build(builder.addDictionary(entries));
}

std::string binaryPlistOf(const Platform::PlistNode& tree) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree.get(), &bytes, &length);
    std::string result(bytes, length);
    plist_to_bin_free(bytes);
    return result;
}

Platform::PlistNode launchAgentTree() {
    Platform::PlistNode root(plist_new_dict());
    plist_dict_set_item(root.get(), "Label", plist_new_string("com.example.agent"));
    plist_t arguments = plist_new_array();
    plist_array_append_item(arguments, plist_new_string("/Users/Shared/.agent/run"));
    plist_array_append_item(arguments, plist_new_string("--quiet"));
    plist_dict_set_item(root.get(), "ProgramArguments", arguments);
    plist_t environment = plist_new_dict();
    plist_dict_set_item(environment, "DYLD_INSERT_LIBRARIES",
                        plist_new_string("/Users/Shared/libagent.dylib"));
    plist_dict_set_item(root.get(), "LSEnvironment", environment);
    plist_dict_set_item(root.get(), "RunAtLoad", plist_new_bool(1));
    return root;
}

}  // namespace TestSupport
