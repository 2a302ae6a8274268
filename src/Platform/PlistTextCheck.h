// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <plist/plist.h>

namespace Platform {

// What the texts (keys and strings) of a property-list tree allow when it is written again.
enum class PlistTexts {
    kXmlSafe,      // well-formed UTF-8 with only characters that XML 1.0 allows
    kNeedsBinary,  // well-formed UTF-8, but with a C0 control or U+FFFE/U+FFFF
    kNotUtf8,      // bytes that are not UTF-8: written in any form, they would change meaning
};

// Walks the whole tree (which the reader has already bounded in depth) without recursion.
PlistTexts classifyPlistTexts(plist_t root);

struct PlistTreeFacts {
    PlistTexts texts = PlistTexts::kXmlSafe;
    // Each value's depth, summed: the XML form indents every value's line by about its depth,
    // so this is a lower bound of the XML form's size, known without writing it.
    std::uint64_t depthSum = 0;
};
PlistTreeFacts examinePlistTree(plist_t root);

}  // namespace Platform
