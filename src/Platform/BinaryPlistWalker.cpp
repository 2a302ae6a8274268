// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/PlistNestingGuard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform {
namespace {

using Verdict = PlistNestingGuard::Verdict;

// The binary form: "bplist00", the objects, an offset table, and a 32-byte trailer.

constexpr std::size_t kBinaryHeaderSize = 8;
constexpr std::size_t kBinaryTrailerSize = 32;

constexpr unsigned kMarkerTypeMask = 0xF0;
constexpr unsigned kMarkerSizeMask = 0x0F;
constexpr unsigned kMarkerInteger = 0x10;
constexpr unsigned kMarkerData = 0x40;
constexpr unsigned kMarkerAsciiString = 0x50;
constexpr unsigned kMarkerUtf16String = 0x60;
constexpr unsigned kMarkerArray = 0xA0;
constexpr unsigned kMarkerSet = 0xC0;
constexpr unsigned kMarkerDictionary = 0xD0;

// Reads an unsigned big-endian number of `width` bytes the way libplist does: of a field wider
// than eight bytes only the last eight count.
std::uint64_t readBigEndian(const unsigned char* bytes, std::uint64_t width) {
    if (width > 8) {
        bytes += width - 8;
        width = 8;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

struct BinaryTrailer {
    std::uint64_t offsetSize = 0;
    std::uint64_t referenceSize = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t rootObject = 0;
    std::uint64_t offsetTableOffset = 0;
};

// Where an object's references lie. A leaf has none; libplist follows references only out of
// arrays, sets and dictionaries (keys as well as values: it reads a key fully before it looks at
// the key's kind).
struct ObjectShape {
    Verdict problem = Verdict::kSafe;
    bool container = false;
    std::uint64_t referencesStart = 0;
    std::uint64_t referenceCount = 0;
    // For a text or data leaf: the bytes libplist allocates for its content (a UTF-16 text
    // becomes UTF-8, up to three bytes a unit). libplist copies it for every reference.
    std::uint64_t payloadBytes = 0;
};

// Walks the object graph from the root with an explicit stack, remembering for every finished
// object how deep its expansion is, how many nodes it has and their depth sum, so shared objects
// are measured once. Within an object's expansion the object is at depth one, so its depth sum is
// its node count plus its children's depth sums.
class BinaryPlistWalker {
  public:
    BinaryPlistWalker(std::string_view bytes, PlistNestingGuard::Limits limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          limits_(limits) {}

    Verdict run() {
        if (!readTrailer()) return Verdict::kMalformed;
        // Node counts and depth sums are kept in 32 bits.
        limits_.maxNodes = std::min<std::size_t>(limits_.maxNodes, UINT32_MAX);
        limits_.maxDepthSum = std::min<std::size_t>(limits_.maxDepthSum, UINT32_MAX);
        // Every object reachable from the root is at least one node of the expansion, and a
        // writer leaves no object unreachable, so a larger table is refused unread.
        if (trailer_.objectCount > limits_.maxNodes) return Verdict::kTooManyNodes;
        state_.assign(trailer_.objectCount, kUnvisited);
        depth_.assign(trailer_.objectCount, 0);
        nodes_.assign(trailer_.objectCount, 0);
        depthSum_.assign(trailer_.objectCount, 0);
        payloadBytes_.assign(trailer_.objectCount, 0);
        return walkFrom(trailer_.rootObject);
    }

  private:
    enum : std::uint8_t { kUnvisited, kOnPath, kFinished };

    struct Frame {
        std::uint64_t object;
        ObjectShape shape;
        std::uint64_t nextReference = 0;
        std::uint32_t deepestChild = 0;
        std::uint64_t nodes = 1;
        std::uint64_t childrenDepthSum = 0;
        std::uint64_t payloadBytes = 0;
    };

    struct Measure {
        std::uint32_t depth;
        std::uint64_t nodes;
        std::uint64_t depthSum;
        std::uint64_t payloadBytes;
    };
    static Measure leaf(const ObjectShape& shape) { return Measure{0, 1, 1, shape.payloadBytes}; }

    bool readTrailer() {
        if (size_ < kBinaryHeaderSize + kBinaryTrailerSize) return false;
        const unsigned char* trailer = data_ + size_ - kBinaryTrailerSize;
        trailer_.offsetSize = trailer[6];
        trailer_.referenceSize = trailer[7];
        trailer_.objectCount = readBigEndian(trailer + 8, 8);
        trailer_.rootObject = readBigEndian(trailer + 16, 8);
        trailer_.offsetTableOffset = readBigEndian(trailer + 24, 8);

        const std::uint64_t tableEnd = size_ - kBinaryTrailerSize;
        if (trailer_.offsetSize == 0 || trailer_.referenceSize == 0) return false;
        if (trailer_.objectCount == 0 || trailer_.rootObject >= trailer_.objectCount) return false;
        if (trailer_.offsetTableOffset < kBinaryHeaderSize ||
            trailer_.offsetTableOffset >= tableEnd) {
            return false;
        }
        const std::uint64_t tableRoom = tableEnd - trailer_.offsetTableOffset;
        return trailer_.objectCount <= tableRoom / trailer_.offsetSize;
    }

    // Decodes an object's marker, and for a container its element count, exactly as libplist
    // does, so both see the same references. Anything libplist might read beyond the object area
    // is refused.
    ObjectShape shapeOf(std::uint64_t object) const {
        ObjectShape shape;
        const std::uint64_t tableOffset = trailer_.offsetTableOffset;
        const std::uint64_t offset =
            readBigEndian(data_ + tableOffset + object * trailer_.offsetSize, trailer_.offsetSize);
        if (offset < kBinaryHeaderSize || offset >= tableOffset) {
            shape.problem = Verdict::kBadReference;
            return shape;
        }

        const unsigned marker = data_[offset];
        const unsigned type = marker & kMarkerTypeMask;
        std::uint64_t count = marker & kMarkerSizeMask;
        std::uint64_t position = offset + 1;
        const bool container =
            type == kMarkerArray || type == kMarkerSet || type == kMarkerDictionary;
        const bool sized =
            type == kMarkerData || type == kMarkerAsciiString || type == kMarkerUtf16String;
        if (!container && !sized) return shape;

        shape.problem = Verdict::kMalformed;
        if (count == kMarkerSizeMask) {
            // The count follows as an integer object of 2^n bytes.
            if (position >= tableOffset) return shape;
            const unsigned countMarker = data_[position++];
            if ((countMarker & kMarkerTypeMask) != kMarkerInteger) return shape;
            const std::uint64_t width = std::uint64_t{1} << (countMarker & kMarkerSizeMask);
            if (width > tableOffset - position) return shape;
            count = readBigEndian(data_ + position, width);
            position += width;
        }
        if (sized) {
            // Whether the content fits is libplist's to judge; no content is longer than the file.
            shape.problem = Verdict::kSafe;
            const std::uint64_t units = std::min<std::uint64_t>(count, size_);
            shape.payloadBytes = type == kMarkerUtf16String ? units * 3 : units;
            return shape;
        }
        const std::uint64_t referencesPerEntry = type == kMarkerDictionary ? 2 : 1;
        const std::uint64_t room = (tableOffset - position) / trailer_.referenceSize;
        if (count > room / referencesPerEntry) return shape;

        shape.problem = Verdict::kSafe;
        shape.container = true;
        shape.referencesStart = position;
        shape.referenceCount = count * referencesPerEntry;
        return shape;
    }

    Verdict walkFrom(std::uint64_t root) {
        ObjectShape rootShape = shapeOf(root);
        if (rootShape.problem != Verdict::kSafe) return rootShape.problem;
        if (!rootShape.container) return Verdict::kSafe;
        if (limits_.maxDepth < 1) return Verdict::kTooDeep;

        std::vector<Frame> path;
        path.push_back(Frame{root, rootShape});
        state_[root] = kOnPath;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.nextReference == frame.shape.referenceCount) {
                const Measure measure{frame.deepestChild + 1, frame.nodes,
                                      frame.nodes + frame.childrenDepthSum, frame.payloadBytes};
                remember(frame.object, measure);
                path.pop_back();
                if (path.empty()) continue;
                const Verdict verdict = addChild(path, measure);
                if (verdict != Verdict::kSafe) return verdict;
                continue;
            }

            const std::uint64_t child = readBigEndian(
                data_ + frame.shape.referencesStart + frame.nextReference * trailer_.referenceSize,
                trailer_.referenceSize);
            ++frame.nextReference;
            if (child >= trailer_.objectCount) return Verdict::kBadReference;

            if (state_[child] == kOnPath) return Verdict::kCycle;
            if (state_[child] == kFinished) {
                const Verdict verdict = addChild(path, remembered(child));
                if (verdict != Verdict::kSafe) return verdict;
                continue;
            }
            ObjectShape shape = shapeOf(child);
            if (shape.problem != Verdict::kSafe) return shape.problem;
            if (!shape.container) {
                remember(child, leaf(shape));
                const Verdict verdict = addChild(path, leaf(shape));
                if (verdict != Verdict::kSafe) return verdict;
                continue;
            }
            if (path.size() >= static_cast<std::size_t>(limits_.maxDepth)) {
                return Verdict::kTooDeep;
            }
            state_[child] = kOnPath;
            path.push_back(Frame{child, shape});  // invalidates `frame`
        }
        return Verdict::kSafe;
    }

    // Adds a measured child to the container on top of the path. A shared child measured
    // earlier, on a shorter path, may reach deeper from here than anything pushed so far.
    // The sums only grow on the way up, so a partial sum above a limit refuses the whole.
    Verdict addChild(std::vector<Frame>& path, const Measure& child) const {
        if (path.size() + child.depth > static_cast<std::size_t>(limits_.maxDepth)) {
            return Verdict::kTooDeep;
        }
        Frame& parent = path.back();
        parent.deepestChild = std::max(parent.deepestChild, child.depth);
        parent.nodes += child.nodes;
        parent.childrenDepthSum += child.depthSum;
        parent.payloadBytes += child.payloadBytes;
        if (parent.nodes > limits_.maxNodes ||
            parent.nodes + parent.childrenDepthSum > limits_.maxDepthSum) {
            return Verdict::kTooManyNodes;
        }
        if (parent.payloadBytes > limits_.maxPayloadBytes) return Verdict::kTooLargeExpanded;
        return Verdict::kSafe;
    }

    void remember(std::uint64_t object, const Measure& measure) {
        state_[object] = kFinished;
        depth_[object] = measure.depth;
        nodes_[object] = static_cast<std::uint32_t>(measure.nodes);
        depthSum_[object] = static_cast<std::uint32_t>(measure.depthSum);
        payloadBytes_[object] = measure.payloadBytes;
    }

    Measure remembered(std::uint64_t object) const {
        return Measure{depth_[object], nodes_[object], depthSum_[object], payloadBytes_[object]};
    }

    const unsigned char* data_;
    std::uint64_t size_;
    PlistNestingGuard::Limits limits_;
    BinaryTrailer trailer_;
    std::vector<std::uint8_t> state_;
    std::vector<std::uint32_t> depth_;
    std::vector<std::uint32_t> nodes_;
    std::vector<std::uint32_t> depthSum_;
    std::vector<std::uint64_t> payloadBytes_;
};

}  // namespace

PlistNestingGuard::Verdict PlistNestingGuard::checkBinary(std::string_view bytes, Limits limits) {
    return BinaryPlistWalker(bytes, limits).run();
}

}  // namespace Platform
