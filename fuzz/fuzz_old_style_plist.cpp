// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary text to the reader of the old text form of property lists. Whatever it
// accepts must be a tree no deeper than the nesting limit, and a dictionary root must survive
// being written as XML and read back through the property-list reader.

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/OldStylePlistParser.h"
#include "Platform/PropertyList.h"
#include "PlistTreeDepth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::PlistNode root = Platform::OldStylePlistParser::parse(text);
    if (!root) return 0;
    if (TestSupport::plistTreeDepth(root.get()) > Platform::PropertyList::kMaxNestingDepth) {
        __builtin_trap();
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) return 0;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::unique_ptr<char, decltype(&std::free)> owned(xml, &std::free);
    if (!owned) __builtin_trap();
    if (!Platform::PropertyList::parse(std::string_view(owned.get(), length))) __builtin_trap();
    return 0;
}
