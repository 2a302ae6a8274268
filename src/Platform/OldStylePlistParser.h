// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/PropertyList.h"

namespace Platform {

// Reads the old text form of a property list, which older systems still keep in
// ~/.MacOSX/environment.plist:
//   { KEY = VALUE; KEY2 = "quoted \"value\""; LIST = ( a, "b c" ); BYTES = <0fa1>; }
// Strings are quoted with double or single quotes (backslash escapes: \n \t \r \a \b \f \v, up
// to three octal digits, \U and up to four hex digits) or are bare runs of [A-Za-z0-9_$+/:.-];
// comments are "//" to the end of the line and "/* */"; <hex> is data.
class OldStylePlistParser {
  public:
    // The root value as a libplist tree, or an empty node when the text is malformed, has
    // anything but comments after the root value, or nests dictionaries and arrays deeper than
    // PropertyList::kMaxNestingDepth.
    static PlistNode parse(std::string_view text);

  private:
    explicit OldStylePlistParser(std::string_view text) : text_(text) {}

    PlistNode parseValue(int depth);
    PlistNode parseDictionary(int depth);
    // The "KEY = VALUE;" entries of a dictionary, up to its closing brace or, without braces, to
    // the end of the text.
    PlistNode parseDictionaryEntries(int depth, bool braced);
    PlistNode parseArray(int depth);
    PlistNode parseData();
    std::optional<std::string> parseString();
    std::optional<std::string> parseQuotedString();
    std::string parseBareString();
    bool appendEscape(std::string& out);
    std::optional<char32_t> parseUnicodeEscape();

    // Passes over white space and comments; false on a comment that never ends.
    bool skipSpaceAndComments();
    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return text_[pos_]; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace Platform
