#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <plist/plist.h>

namespace Platform {

struct PlistNodeDeleter {
    void operator()(plist_t node) const;
};
// Owns a libplist node tree; plist_t is a void pointer.
using PlistNode = std::unique_ptr<void, PlistNodeDeleter>;

// A non-owning view of a dictionary node inside a property list. Every accessor gives nothing for a
// missing key and for a value of an unexpected kind, so a scan can pass over odd files.
class PlistDictionaryView {
  public:
    explicit PlistDictionaryView(plist_t dictionary) : node_(dictionary) {}

    bool contains(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    std::optional<PlistDictionaryView> dictionaryValue(std::string_view key) const;
    // The first element of the array under key, when the array is not empty and it is a string.
    std::optional<std::string> firstArrayString(std::string_view key) const;
    // Present and an array with no elements.
    bool isEmptyArray(std::string_view key) const;

    plist_t node() const { return node_; }

  private:
    plist_t node_;
};

// A property list whose root is a dictionary. Reads Apple's XML and binary forms and the old text
// form "{ KEY = VALUE; }"; writes the XML form.
class PropertyList {
  public:
    // Files above this size are refused: a real launch list is a few kilobytes, and a padded one of
    // a few megabytes must still be read.
    static constexpr std::size_t kMaxFileBytes = 32u * 1024u * 1024u;
    // Deeper nesting is refused before the bytes reach libplist, whose reader, writer and free all
    // recurse without a limit.
    static constexpr int kMaxNestingDepth = 512;

    // Nothing when the file is missing, not a regular file, unreadable, too large, too deeply
    // nested, malformed, or when its root is not a dictionary. Never blocks on a named pipe.
    static std::optional<PropertyList> readFile(const std::string& path);
    static std::optional<PropertyList> parse(std::string_view bytes);

    PlistDictionaryView root() const { return PlistDictionaryView(node_.get()); }

    // Drops a key and its value from the root; nothing happens when the key is absent.
    void removeKey(std::string_view key);

    // The XML form of the whole list.
    std::string toXml() const;

    // Writes the XML form to a temporary file beside the target, flushes it to disk and renames it
    // over the target. The target keeps its permission bits and owner. On failure the target is
    // untouched and the temporary file is gone.
    bool writeXmlAtomically(const std::string& path) const;

  private:
    explicit PropertyList(PlistNode node) : node_(std::move(node)) {}

    PlistNode node_;
};

}  // namespace Platform
