// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BinaryPlistBuilder.h"

namespace TestSupport {
namespace {

constexpr unsigned kArrayMarker = 0xA0;
constexpr unsigned kDictionaryMarker = 0xD0;

unsigned widthFor(std::uint64_t largest) {
    if (largest < (1ull << 8)) return 1;
    if (largest < (1ull << 16)) return 2;
    if (largest < (1ull << 32)) return 4;
    return 8;
}

void appendBigEndian(std::string& out, std::uint64_t value, unsigned width) {
    for (unsigned i = width; i > 0; --i) out += static_cast<char>((value >> (8 * (i - 1))) & 0xFF);
}

// A container's marker byte, followed by an integer object when the count does not fit in it.
void appendMarkerAndCount(std::string& out, unsigned marker, std::uint64_t count) {
    if (count < 15) {
        out += static_cast<char>(marker | count);
        return;
    }
    const unsigned width = widthFor(count);
    const unsigned log2Width = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
    out += static_cast<char>(marker | 0x0F);
    out += static_cast<char>(0x10 | log2Width);
    appendBigEndian(out, count, width);
}

}  // namespace

BinaryPlistBuilder::Index BinaryPlistBuilder::addString(std::string_view ascii) {
    std::string bytes;
    appendMarkerAndCount(bytes, 0x50, ascii.size());
    bytes += ascii;
    return addRaw(std::move(bytes));
}

BinaryPlistBuilder::Index BinaryPlistBuilder::addArray(const std::vector<Index>& elements) {
    Index index = reserve();
    setArray(index, elements);
    return index;
}

BinaryPlistBuilder::Index BinaryPlistBuilder::addDictionary(
    const std::vector<std::pair<Index, Index>>& entries) {
    Object object;
    object.containerMarker = kDictionaryMarker;
    for (const auto& entry : entries) object.references.push_back(entry.first);
    for (const auto& entry : entries) object.references.push_back(entry.second);
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

BinaryPlistBuilder::Index BinaryPlistBuilder::addRaw(std::string bytes) {
    Object object;
    object.raw = std::move(bytes);
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

BinaryPlistBuilder::Index BinaryPlistBuilder::reserve() {
    Object object;
    object.containerMarker = kArrayMarker;
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

void BinaryPlistBuilder::setArray(Index index, const std::vector<Index>& elements) {
    objects_[index].containerMarker = kArrayMarker;
    objects_[index].references = elements;
}

std::string BinaryPlistBuilder::encode(const Object& object, unsigned referenceSize) const {
    if (object.containerMarker == 0) return object.raw;
    std::string bytes;
    const std::uint64_t count = object.containerMarker == kDictionaryMarker
                                    ? object.references.size() / 2
                                    : object.references.size();
    appendMarkerAndCount(bytes, object.containerMarker, count);
    for (Index reference : object.references) appendBigEndian(bytes, reference, referenceSize);
    return bytes;
}

std::string BinaryPlistBuilder::build(Index root) const {
    const unsigned referenceSize = widthFor(objects_.empty() ? 0 : objects_.size() - 1);
    std::string file = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const Object& object : objects_) {
        offsets.push_back(file.size());
        file += encode(object, referenceSize);
    }
    const std::uint64_t tableOffset = file.size();
    const unsigned offsetSize = widthFor(tableOffset);
    for (std::uint64_t offset : offsets) appendBigEndian(file, offset, offsetSize);
    file.append(6, '\0');
    file += static_cast<char>(offsetSize);
    file += static_cast<char>(referenceSize);
    appendBigEndian(file, objects_.size(), 8);
    appendBigEndian(file, root, 8);
    appendBigEndian(file, tableOffset, 8);
    return file;
}

void BinaryPlistBuilder::patchTrailer(std::string& file, std::size_t fromEnd, std::uint64_t value) {
    std::string field;
    appendBigEndian(field, value, 8);
    file.replace(file.size() - fromEnd, 8, field);
}

}  // namespace TestSupport
