// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/PlistNestingGuard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform {
namespace {

using Verdict = PlistNestingGuard::Verdict;

// The XML form. libplist 2.2 builds its tree in one loop over the tags; this scanner follows the
// same steps (including its quote skipping inside tags, its C-string view of tag names and the
// point where it stops) and counts, instead of building, the open dictionaries and arrays. Where
// libplist would report an error the scanner refuses, which is always safe.

class XmlNestingScanner {
  public:
    XmlNestingScanner(std::string_view text, PlistNestingGuard::Limits limits)
        : text_(text), limits_(limits) {}

    Verdict run() {
        while (!atEnd()) {
            skipWhitespace();
            if (atEnd()) break;
            if (current() != '<') return Verdict::kMalformed;
            ++pos_;
            if (atEnd()) return Verdict::kMalformed;
            Step step = current() == '?'   ? processingInstruction()
                        : current() == '!' ? declarationOrComment()
                                           : element();
            if (step == Step::kStop) return Verdict::kSafe;
            if (step == Step::kError) return Verdict::kMalformed;
            if (step == Step::kTooDeep) return Verdict::kTooDeep;
            if (step == Step::kTooLarge) return Verdict::kTooManyNodes;
        }
        return openContainers_ > 0 ? Verdict::kMalformed : Verdict::kSafe;
    }

  private:
    enum class Step { kContinue, kStop, kError, kTooDeep, kTooLarge };

    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return text_[pos_]; }

    bool startsWithAt(std::size_t at, std::string_view literal) const {
        return at <= text_.size() && text_.substr(at).starts_with(literal);
    }

    void skipWhitespace() {
        while (!atEnd() &&
               (current() == ' ' || current() == '\t' || current() == '\r' || current() == '\n')) {
            ++pos_;
        }
    }

    void findChar(char wanted) {
        while (!atEnd() && current() != wanted) ++pos_;
    }

    // At a double quote: moves onto the closing quote, or to the end.
    void skipQuotedPart() {
        ++pos_;
        findChar('"');
    }

    void findString(std::string_view wanted, bool skipQuotes) {
        while (pos_ + wanted.size() < text_.size()) {
            if (startsWithAt(pos_, wanted)) break;
            if (skipQuotes && current() == '"') {
                skipQuotedPart();
                if (atEnd()) return;
            }
            ++pos_;
        }
    }

    bool foundString(std::string_view wanted) const {
        return pos_ + wanted.size() <= text_.size() && startsWithAt(pos_, wanted);
    }

    void findNext(std::string_view stops, bool skipQuotes) {
        while (!atEnd()) {
            if (skipQuotes && current() == '"') {
                skipQuotedPart();
                if (atEnd()) return;
            }
            if (stops.find(current()) != std::string_view::npos) return;
            ++pos_;
        }
    }

    Step processingInstruction() {
        findString("?>", true);
        if (!foundString("?>")) return Step::kError;
        pos_ += 2;
        return Step::kContinue;
    }

    Step declarationOrComment() {
        const std::size_t remaining = text_.size() - pos_;
        if (remaining > 3 && startsWithAt(pos_, "!--")) {
            pos_ += 3;
            findString("-->", false);
            if (!foundString("-->")) return Step::kError;
            pos_ += 3;
            return Step::kContinue;
        }
        if (remaining > 8 && startsWithAt(pos_, "!DOCTYPE")) return doctype();
        return Step::kError;
    }

    Step doctype() {
        pos_ += 8;
        bool internalSubset = false;
        while (!atEnd()) {
            findNext(" \t\r\n[>", true);
            if (atEnd()) return Step::kError;
            if (current() == '[') {
                internalSubset = true;
                break;
            }
            if (current() == '>') {
                ++pos_;
                break;
            }
            skipWhitespace();
        }
        if (internalSubset) {
            findString("]>", true);
            if (!foundString("]>")) return Step::kError;
            pos_ += 2;
        }
        return Step::kContinue;
    }

    static bool isContainerTag(std::string_view tag) { return tag == "dict" || tag == "array"; }

    static bool isLeafTag(std::string_view tag) {
        return tag == "key" || tag == "string" || tag == "integer" || tag == "real" ||
               tag == "true" || tag == "false" || tag == "data" || tag == "date";
    }

    Step element() {
        const std::size_t nameStart = pos_;
        findNext(" \r\n\t<>", false);
        if (atEnd()) return Step::kError;
        const std::size_t nameLength = pos_ - nameStart;
        // libplist copies the name as a C string: it ends at the first NUL byte.
        std::string_view name = text_.substr(nameStart, nameLength);
        name = name.substr(0, name.find('\0'));
        if (current() != '>') findNext("<>", true);
        if (atEnd() || current() != '>') return Step::kError;
        const bool empty = text_[pos_ - 1] == '/';
        if (empty) name = name.substr(0, pos_ - nameStart - 1);
        ++pos_;

        if (name == "plist" || name == "/plist") return Step::kContinue;
        if (isContainerTag(name)) return openContainer(empty);
        if (name == "/dict" || name == "/array") return closeContainer();
        if (!isLeafTag(name)) return Step::kError;
        // A leaf as the first node is the whole list: libplist stops there.
        if (!sawRoot_) return Step::kStop;
        if (!empty && !skipTextContent(text_.substr(nameStart, nameLength), name.size())) {
            return Step::kError;
        }
        // Keys are nodes of the tree as well, written on lines of their own.
        return countNode();
    }

    // The depth of the next node: one below the containers still open.
    int nextNodeDepth() const { return rootStaysOpen_ + openContainers_ + 1; }

    Step countNode() {
        depthSum_ += static_cast<std::size_t>(nextNodeDepth());
        return depthSum_ > limits_.maxDepthSum ? Step::kTooLarge : Step::kContinue;
    }

    Step openContainer(bool empty) {
        const bool isRoot = !sawRoot_;
        sawRoot_ = true;
        // An empty container is a node of the tree too, one level below the open ones.
        if (nextNodeDepth() > limits_.maxDepth) return Step::kTooDeep;
        if (countNode() == Step::kTooLarge) return Step::kTooLarge;
        if (!empty) {
            ++openContainers_;
        } else if (isRoot) {
            // libplist makes an empty root the parent of whatever follows it.
            rootStaysOpen_ = 1;
        }
        return Step::kContinue;
    }

    Step closeContainer() {
        if (openContainers_ == 0) return Step::kError;
        --openContainers_;
        // libplist stops reading once the root container is closed.
        return openContainers_ == 0 && rootStaysOpen_ == 0 ? Step::kStop : Step::kContinue;
    }

    // The text of a leaf element up to its closing tag: character data, comments and CDATA
    // sections; any other tag inside is an error to libplist.
    bool skipTextContent(std::string_view rawName, std::size_t nameLength) {
        while (true) {
            findChar('<');
            if (atEnd()) return false;
            ++pos_;
            if (atEnd()) return false;
            if (current() == '/') break;
            if (current() != '!') return false;
            ++pos_;
            if (pos_ + 1 >= text_.size()) return false;
            if (current() == '-' && text_[pos_ + 1] == '-') {
                pos_ += 2;
                findString("-->", false);
                if (!foundString("-->")) return false;
                pos_ += 3;
            } else if (current() == '[') {
                ++pos_;
                if (pos_ + 8 >= text_.size() || !startsWithAt(pos_, "CDATA[")) return false;
                pos_ += 6;
                findString("]]>", false);
                if (!foundString("]]>")) return false;
                pos_ += 3;
            } else {
                return false;
            }
        }
        ++pos_;
        if (pos_ + rawName.size() >= text_.size() || !closingNameMatches(rawName, nameLength)) {
            return false;
        }
        pos_ += rawName.size();
        skipWhitespace();
        if (atEnd() || current() != '>') return false;
        ++pos_;
        return true;
    }

    // libplist compares the closing name with strncmp over the raw name's length, so a name cut
    // short by a NUL byte must be followed by a NUL byte here too.
    bool closingNameMatches(std::string_view rawName, std::size_t nameLength) const {
        if (text_.compare(pos_, nameLength, rawName.substr(0, nameLength)) != 0) return false;
        return nameLength == rawName.size() || text_[pos_ + nameLength] == '\0';
    }

    std::string_view text_;
    PlistNestingGuard::Limits limits_;
    std::size_t depthSum_ = 0;
    std::size_t pos_ = 0;
    bool sawRoot_ = false;
    int rootStaysOpen_ = 0;
    int openContainers_ = 0;
};

}  // namespace

PlistNestingGuard::Verdict PlistNestingGuard::checkXml(std::string_view bytes, Limits limits) {
    return XmlNestingScanner(bytes, limits).run();
}

}  // namespace Platform
