// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/OldStylePlistParser.h"

#include <cctype>
#include <vector>

namespace Platform {
namespace {

bool isBareStringCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
        case '_':
        case '$':
        case '+':
        case '/':
        case ':':
        case '.':
        case '-':
            return true;
        default:
            return false;
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

PlistNode OldStylePlistParser::parse(std::string_view text) {
    OldStylePlistParser parser(text);
    if (!parser.skipSpaceAndComments()) return nullptr;
    PlistNode root = parser.parseValue(0);
    if (root && parser.skipSpaceAndComments() && parser.atEnd()) return root;
    // "KEY = VALUE;" lines without the outer braces: a dictionary all the same, as in a strings
    // file. A lone string followed by more text can only be that.
    if (!root || plist_get_node_type(root.get()) != PLIST_STRING) return nullptr;
    OldStylePlistParser entries(text);
    return entries.parseDictionaryEntries(1, /*braced=*/false);
}

bool OldStylePlistParser::skipSpaceAndComments() {
    while (!atEnd()) {
        if (isSpace(current())) {
            ++pos_;
        } else if (text_.substr(pos_).starts_with("//")) {
            std::size_t lineEnd = text_.find('\n', pos_);
            pos_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
        } else if (text_.substr(pos_).starts_with("/*")) {
            std::size_t commentEnd = text_.find("*/", pos_ + 2);
            if (commentEnd == std::string_view::npos) return false;
            pos_ = commentEnd + 2;
        } else {
            return true;
        }
    }
    return true;
}

PlistNode OldStylePlistParser::parseValue(int depth) {
    if (atEnd()) return nullptr;
    switch (current()) {
        case '{':
            return parseDictionary(depth + 1);
        case '(':
            return parseArray(depth + 1);
        case '<':
            return parseData();
        default: {
            std::optional<std::string> string = parseString();
            // Strings go to libplist as C strings: an escaped NUL ends the value there, as it
            // would for the process that reads the variable.
            return string ? PlistNode(plist_new_string(string->c_str())) : nullptr;
        }
    }
}

PlistNode OldStylePlistParser::parseDictionary(int depth) {
    if (depth > PropertyList::kMaxNestingDepth) return nullptr;
    ++pos_;  // '{'
    return parseDictionaryEntries(depth, /*braced=*/true);
}

PlistNode OldStylePlistParser::parseDictionaryEntries(int depth, bool braced) {
    PlistNode dictionary(plist_new_dict());
    while (true) {
        if (!skipSpaceAndComments()) return nullptr;
        if (atEnd()) return braced ? nullptr : std::move(dictionary);
        if (braced && current() == '}') {
            ++pos_;
            return dictionary;
        }
        std::optional<std::string> key = parseString();
        if (!key || !skipSpaceAndComments() || atEnd() || current() != '=') return nullptr;
        ++pos_;
        if (!skipSpaceAndComments()) return nullptr;
        PlistNode value = parseValue(depth);
        if (!value || !skipSpaceAndComments() || atEnd() || current() != ';') return nullptr;
        ++pos_;
        // A repeated key keeps its last value.
        plist_dict_set_item(dictionary.get(), key->c_str(), value.release());
    }
}

PlistNode OldStylePlistParser::parseArray(int depth) {
    if (depth > PropertyList::kMaxNestingDepth) return nullptr;
    ++pos_;  // '('
    PlistNode array(plist_new_array());
    if (!skipSpaceAndComments() || atEnd()) return nullptr;
    if (current() == ')') {
        ++pos_;
        return array;
    }
    while (true) {
        PlistNode element = parseValue(depth);
        if (!element || !skipSpaceAndComments() || atEnd()) return nullptr;
        plist_array_append_item(array.get(), element.release());
        if (current() == ')') {
            ++pos_;
            return array;
        }
        if (current() != ',') return nullptr;
        ++pos_;
        // A comma may stand before the closing parenthesis.
        if (!skipSpaceAndComments() || atEnd()) return nullptr;
        if (current() == ')') {
            ++pos_;
            return array;
        }
    }
}

PlistNode OldStylePlistParser::parseData() {
    ++pos_;  // '<'
    std::vector<char> bytes;
    int pendingHighNibble = -1;
    while (!atEnd() && current() != '>') {
        const char c = current();
        ++pos_;
        if (isSpace(c)) continue;
        const int nibble = hexDigitValue(c);
        if (nibble < 0) return nullptr;
        if (pendingHighNibble < 0) {
            pendingHighNibble = nibble;
        } else {
            bytes.push_back(static_cast<char>((pendingHighNibble << 4) | nibble));
            pendingHighNibble = -1;
        }
    }
    if (atEnd() || pendingHighNibble >= 0) return nullptr;
    ++pos_;  // '>'
    return PlistNode(plist_new_data(bytes.data(), bytes.size()));
}

std::optional<std::string> OldStylePlistParser::parseString() {
    if (atEnd()) return std::nullopt;
    if (current() == '"' || current() == '\'') return parseQuotedString();
    std::string bare = parseBareString();
    if (bare.empty()) return std::nullopt;
    return bare;
}

std::string OldStylePlistParser::parseBareString() {
    const std::size_t start = pos_;
    while (!atEnd() && isBareStringCharacter(current())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
}

std::optional<std::string> OldStylePlistParser::parseQuotedString() {
    const char quote = current();
    ++pos_;
    std::string out;
    while (!atEnd()) {
        const char c = current();
        ++pos_;
        if (c == quote) return out;
        if (c != '\\') {
            out += c;
        } else if (!appendEscape(out)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool OldStylePlistParser::appendEscape(std::string& out) {
    if (atEnd()) return false;
    const char c = current();
    ++pos_;
    switch (c) {
        case 'a':
            out += '\a';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'v':
            out += '\v';
            return true;
        case 'U': {
            std::optional<char32_t> codePoint = parseUnicodeEscape();
            if (!codePoint) return false;
            appendUtf8(out, *codePoint);
            return true;
        }
        default:
            break;
    }
    if (c >= '0' && c <= '7') {
        // Up to three octal digits name one character of the old 8-bit encoding; it is kept as
        // the Unicode character with that number.
        char32_t value = static_cast<char32_t>(c - '0');
        for (int digits = 1; digits < 3 && !atEnd() && current() >= '0' && current() <= '7';
             ++digits) {
            value = value * 8 + static_cast<char32_t>(current() - '0');
            ++pos_;
        }
        appendUtf8(out, value);
        return true;
    }
    // Any other escaped character, quotes and backslash included, stands for itself.
    out += c;
    return true;
}

std::optional<char32_t> OldStylePlistParser::parseUnicodeEscape() {
    auto readUnit = [this]() -> std::optional<char32_t> {
        char32_t unit = 0;
        int digits = 0;
        for (; digits < 4 && !atEnd() && hexDigitValue(current()) >= 0; ++digits) {
            unit = unit * 16 + static_cast<char32_t>(hexDigitValue(current()));
            ++pos_;
        }
        if (digits == 0) return std::nullopt;
        return unit;
    };
    std::optional<char32_t> unit = readUnit();
    if (!unit) return std::nullopt;
    if (isLowSurrogate(*unit)) return kReplacementCharacter;
    if (!isHighSurrogate(*unit)) return unit;
    // A character outside the basic plane is written as two escapes, high then low surrogate.
    if (!text_.substr(pos_).starts_with("\\U")) return kReplacementCharacter;
    const std::size_t secondEscape = pos_;
    pos_ += 2;
    std::optional<char32_t> low = readUnit();
    if (!low || !isLowSurrogate(*low)) {
        pos_ = secondEscape;
        return kReplacementCharacter;
    }
    return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
}

}  // namespace Platform
