// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Platform {

// Decides, before any bytes reach libplist, whether a property list is safe to hand to it.
// libplist 2.2 reads, writes, copies and frees a tree by recursion without any limit, so a list
// nested a hundred thousand levels deep exhausts the stack; and its binary reader copies an object
// afresh for every reference to it, so a small file whose objects share children many times over
// expands into a tree of billions of nodes. Deep nodes cost more than shallow ones: the binary
// reader compares every node with each of its ancestors, and the XML writer indents every line by
// its depth, so a few megabytes with a million values 500 levels down become half a gigabyte of
// XML. Both forms are walked here without recursion.
class PlistNestingGuard {
  public:
    enum class Verdict {
        kSafe,
        kTooDeep,
        kTooManyNodes,      // or too much depth summed over the nodes
        kTooLargeExpanded,  // the texts and data copied for every reference add up too far
        kBadReference,
        kCycle,
        kMalformed,
    };

    // Twice the largest file read: a list may hold its few megabytes of text once over.
    static constexpr std::uint64_t kMaxPayloadBytes = 64u * 1024u * 1024u;

    struct Limits {
        // Most dictionaries and arrays on one path from the root (the root counts as one).
        int maxDepth;
        // Most nodes the binary reader may expand the object table into.
        std::size_t maxNodes;
        // Most depth summed over all nodes (the root at depth one, its entries' keys and values
        // at two, and so on), in either form.
        std::size_t maxDepthSum;
        // Most bytes of text and data the binary reader may copy: it copies a shared text afresh
        // for every reference to it.
        std::uint64_t maxPayloadBytes = kMaxPayloadBytes;
    };

    // A real launch list has a few dozen nodes; a few megabytes of padding give a few hundred
    // thousand at most, and a flat list of four million values sums to eight million.
    static constexpr std::size_t kMaxExpandedNodes = 4'000'000;
    static constexpr std::size_t kMaxDepthSum = 64'000'000;
    static const Limits kDefaultLimits;

    // The binary form: the bytes start with "bplist00". The trailer, the offset table and every
    // object reference are checked; a reference that leads back to an object on its own path is a
    // cycle.
    static Verdict checkBinary(std::string_view bytes, Limits limits = kDefaultLimits);

    // The XML form, tokenized the way libplist 2.2 tokenizes it (comments, CDATA, processing
    // instructions and a DOCTYPE are passed over; an empty "<array/>" opens nothing), so that the
    // depth counted here is the depth of the tree libplist would build. Reading stops where
    // libplist stops: when the root container closes.
    static Verdict checkXml(std::string_view bytes, Limits limits = kDefaultLimits);
};

}  // namespace Platform
