// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport {

// Lays out a binary property list object by object, so tests can build what no writer would:
// references that point back up the tree, objects shared a million times, counts beyond the end.
class BinaryPlistBuilder {
  public:
    using Index = std::uint64_t;

    Index addString(std::string_view ascii);
    Index addArray(const std::vector<Index>& elements);
    Index addDictionary(const std::vector<std::pair<Index, Index>>& entries);
    // An object whose encoded bytes are given as they stand.
    Index addRaw(std::string bytes);
    // Reserves an index now and gives its array elements later, so objects can refer to
    // objects added after them.
    Index reserve();
    void setArray(Index index, const std::vector<Index>& elements);

    // The whole file: header, objects, offset table and trailer. Reference and offset widths are
    // the smallest that fit.
    std::string build(Index root) const;

    // Offsets of the trailer's fields from the end of a built file.
    static constexpr std::size_t kTrailerObjectCountFromEnd = 24;
    static constexpr std::size_t kTrailerRootFromEnd = 16;
    static constexpr std::size_t kTrailerTableOffsetFromEnd = 8;
    // Overwrites an eight-byte big-endian field of the trailer.
    static void patchTrailer(std::string& file, std::size_t fromEnd, std::uint64_t value);

  private:
    struct Object {
        unsigned containerMarker = 0;   // 0 for an object given as raw bytes
        std::vector<Index> references;  // dictionaries: all keys, then all values
        std::string raw;
    };

    std::string encode(const Object& object, unsigned referenceSize) const;

    std::vector<Object> objects_;
};

}  // namespace TestSupport
