// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/PlistNestingGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BinaryPlistBuilder.h"
#include "PlistFixtures.h"
#include "PlistTreeDepth.h"

using Platform::PlistNestingGuard;
using TestSupport::BinaryPlistBuilder;
using Verdict = PlistNestingGuard::Verdict;

namespace {

constexpr std::size_t kPlentyOfNodes = 1'000'000;
constexpr std::size_t kPlentyOfDepth = 1'000'000'000;

PlistNestingGuard::Limits depthLimit(int maxDepth) {
    return {maxDepth, kPlentyOfNodes, kPlentyOfDepth};
}

// An array at every level holding the level below twice: `levels` arrays deep, 2^(levels+1) - 1
// nodes once expanded, in a file of a few hundred bytes.
std::string doublingDag(int levels) {
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index level = builder.addString("leaf");
    for (int i = 0; i < levels; ++i) level = builder.addArray({level, level});
    return builder.build(level);
}

// ---------------------------------------------------------------------------------------------
// Binary form

TEST(PlistNestingGuardBinaryTest, CountsDepthToTheLimitAndRefusesOneMore) {
    const std::string file = TestSupport::nestedBinaryPlist(10);
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(10)), Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(9)), Verdict::kTooDeep);
}

TEST(PlistNestingGuardBinaryTest, RefusesAHundredThousandNestedArrays) {
    const std::string file = TestSupport::nestedBinaryPlist(100'000);
    EXPECT_GT(file.size(), 500'000u);
    EXPECT_EQ(PlistNestingGuard::checkBinary(file), Verdict::kTooDeep);
}

TEST(PlistNestingGuardBinaryTest, WalksDictionaryKeysAsWellAsValues) {
    // libplist reads a key completely before it finds that the key is not a string.
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index deepKey = builder.addString("k");
    for (int i = 0; i < 5; ++i) deepKey = builder.addArray({deepKey});
    const std::string file =
        builder.build(builder.addDictionary({{deepKey, builder.addString("v")}}));
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(6)), Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(5)), Verdict::kTooDeep);
}

TEST(PlistNestingGuardBinaryTest, CountsDepthThroughSharedObjectsReachedByLongerPaths) {
    // The root's first key leads to a chain of five arrays; its second to three more arrays that
    // end in the same chain: nine levels in all, though no path walked first is longer than six.
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index chain = builder.addString("x");
    for (int i = 0; i < 5; ++i) chain = builder.addArray({chain});
    BinaryPlistBuilder::Index longWay = chain;
    for (int i = 0; i < 3; ++i) longWay = builder.addArray({longWay});
    const std::string file = builder.build(builder.addDictionary(
        {{builder.addString("a"), chain}, {builder.addString("b"), longWay}}));
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(9)), Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkBinary(file, depthLimit(8)), Verdict::kTooDeep);

    EXPECT_EQ(PlistNestingGuard::checkBinary(TestSupport::chainedSegmentsBinaryPlist(400, 250)),
              Verdict::kTooDeep);
}

TEST(PlistNestingGuardBinaryTest, RefusesReferenceCycles) {
    BinaryPlistBuilder selfReference;
    BinaryPlistBuilder::Index array = selfReference.reserve();
    selfReference.setArray(array, {array});

    BinaryPlistBuilder throughTheRoot;
    BinaryPlistBuilder::Index inner = throughTheRoot.reserve();
    BinaryPlistBuilder::Index root =
        throughTheRoot.addDictionary({{throughTheRoot.addString("k"), inner}});
    throughTheRoot.setArray(inner, {throughTheRoot.addString("x"), root});

    // A set (marker 0xC0) is followed like an array.
    BinaryPlistBuilder selfContainingSet;
    selfContainingSet.addRaw(std::string("\xC1\x00", 2));

    EXPECT_EQ(PlistNestingGuard::checkBinary(selfReference.build(array)), Verdict::kCycle);
    EXPECT_EQ(PlistNestingGuard::checkBinary(throughTheRoot.build(root)), Verdict::kCycle);
    EXPECT_EQ(PlistNestingGuard::checkBinary(selfContainingSet.build(0)), Verdict::kCycle);
}

TEST(PlistNestingGuardBinaryTest, SharedObjectsAreNotCycles) {
    BinaryPlistBuilder builder;
    BinaryPlistBuilder::Index shared = builder.addArray({builder.addString("x")});
    BinaryPlistBuilder::Index root =
        builder.addDictionary({{builder.addString("a"), shared}, {builder.addString("b"), shared}});
    EXPECT_EQ(PlistNestingGuard::checkBinary(builder.build(root)), Verdict::kSafe);
}

TEST(PlistNestingGuardBinaryTest, CountsTheNodesSharedObjectsExpandInto) {
    // 20 levels: 2^21 - 1 nodes from 21 objects.
    const std::string twentyLevels = doublingDag(20);
    const std::size_t expanded = (std::size_t{1} << 21) - 1;
    EXPECT_EQ(PlistNestingGuard::checkBinary(twentyLevels, {512, expanded, kPlentyOfDepth}),
              Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkBinary(twentyLevels, {512, expanded - 1, kPlentyOfDepth}),
              Verdict::kTooManyNodes);
    // 2^65 nodes: refused by the default bound, quickly.
    EXPECT_EQ(PlistNestingGuard::checkBinary(doublingDag(64)), Verdict::kTooManyNodes);
}

TEST(PlistNestingGuardBinaryTest, RefusesReferencesAndOffsetsOutsideTheFile) {
    BinaryPlistBuilder pastTheObjects;
    pastTheObjects.addArray({99});

    // The offset table entry of object 0 points into the trailer.
    BinaryPlistBuilder builder;
    builder.addArray({1});
    builder.addString("x");
    std::string offsetPastTable = builder.build(0);
    const std::size_t tableOffset = offsetPastTable.size() - 32 - 2;
    offsetPastTable[tableOffset] = static_cast<char>(offsetPastTable.size() - 10);

    EXPECT_EQ(PlistNestingGuard::checkBinary(pastTheObjects.build(0)), Verdict::kBadReference);
    EXPECT_EQ(PlistNestingGuard::checkBinary(offsetPastTable), Verdict::kBadReference);
}

TEST(PlistNestingGuardBinaryTest, RefusesBrokenTrailersAndCounts) {
    using B = BinaryPlistBuilder;
    struct Case {
        const char* name;
        std::string file;
    };
    auto simple = [] {
        B builder;
        builder.addArray({builder.addString("x")});
        return builder;
    };
    auto patched = [&](std::size_t field, std::uint64_t value) {
        std::string file = simple().build(1);
        B::patchTrailer(file, field, value);
        return file;
    };
    // An array that claims 14 elements right before the offset table.
    B countPastEnd;
    countPastEnd.addRaw(std::string("\xAE\x00", 2));
    // An element count whose own width (2^15 bytes) runs past the end.
    B countWidthPastEnd;
    countWidthPastEnd.addRaw(std::string("\xAF\x1F\x00", 3));

    const std::vector<Case> cases = {
        {"too short for a trailer", std::string("bplist00") + std::string(20, '\0')},
        {"no objects", patched(B::kTrailerObjectCountFromEnd, 0)},
        {"root past the objects", patched(B::kTrailerRootFromEnd, 2)},
        {"table inside the header", patched(B::kTrailerTableOffsetFromEnd, 3)},
        {"table inside the trailer", patched(B::kTrailerTableOffsetFromEnd, 1u << 20)},
        {"table longer than the file", patched(B::kTrailerObjectCountFromEnd, 1u << 30)},
        {"element count past the table", countPastEnd.build(0)},
        {"element count width past the table", countWidthPastEnd.build(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Verdict verdict = PlistNestingGuard::checkBinary(c.file);
        EXPECT_TRUE(verdict == Verdict::kMalformed || verdict == Verdict::kTooManyNodes)
            << static_cast<int>(verdict);
    }
}

// Root at depth 1, its key "k" and the first array at 2, the last of nine arrays at 10 and the
// string in it at 11: 1 + 2 + (2 + ... + 10) + 11 = 68, the same in both forms.
TEST(PlistNestingGuardTest, SumsTheDepthOfEveryNodeInBothForms) {
    const std::string binary = TestSupport::nestedBinaryPlist(10);
    const std::string xml = TestSupport::nestedXmlPlist(10);
    EXPECT_EQ(PlistNestingGuard::checkBinary(binary, {512, kPlentyOfNodes, 68}), Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkBinary(binary, {512, kPlentyOfNodes, 67}),
              Verdict::kTooManyNodes);
    EXPECT_EQ(PlistNestingGuard::checkXml(xml, {512, kPlentyOfNodes, 68}), Verdict::kSafe);
    EXPECT_EQ(PlistNestingGuard::checkXml(xml, {512, kPlentyOfNodes, 67}), Verdict::kTooManyNodes);
}

// ---------------------------------------------------------------------------------------------
// XML form

// The smallest depth limit the guard accepts the document under.
int leastAcceptedDepth(const std::string& xml) {
    for (int depth = 0; depth < 64; ++depth) {
        if (PlistNestingGuard::checkXml(xml, depthLimit(depth)) == Verdict::kSafe) return depth;
    }
    return -1;
}

int libplistTreeDepth(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.c_str(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) return -1;
    const int depth = TestSupport::plistTreeDepth(root);
    plist_free(root);
    return depth;
}

std::string document(std::string body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// Each document is one that libplist reads; the depth the guard measures must be the depth of
// the tree libplist builds, whatever hides tags from it or makes them look like something else.
TEST(PlistNestingGuardXmlTest, MeasuresTheDepthOfTheTreeLibplistBuilds) {
    struct Case {
        const char* name;
        std::string xml;
        int depth;
    };
    const std::vector<Case> cases = {
        {"nested arrays", TestSupport::nestedXmlPlist(7), 7},
        {"self-closing containers",
         document("<dict><key>a</key><array/><key>b</key><array /><key>c</key><dict/></dict>"), 2},
        {"comment",
         document("<dict><!-- <array><array><array> --><key>a</key><string>x</string></dict>"), 1},
        {"CDATA in a string",
         document("<dict><key>a</key><string><![CDATA[<array><array>]]></string></dict>"), 1},
        {"comment in a string",
         document("<dict><key>a</key><string>x<!-- <array> -->y</string></dict>"), 1},
        {"DOCTYPE with an internal subset",
         "<!DOCTYPE plist [ <!ENTITY x \"<array><array>\"> ]>" +
             document("<dict><key>a</key><string>x</string></dict>"),
         1},
        {"processing instruction",
         "<?pi <array><array> ?>" + document("<dict><key>a</key><string>x</string></dict>"), 1},
        {"quoted '/>' inside a tag",
         document("<dict><key>a</key><array x=\"/>\"><string>y</string></array></dict>"), 2},
        {"NUL byte inside a tag name",
         document(std::string("<dict><key>a</key><array") + '\0' +
                  "junk><string>y</string></array></dict>"),
         2},
        {"empty root that stays the parent",
         document("<array/><array><array><string>x</string></array></array>"), 3},
        {"anything after the root is not read",
         document("<dict><key>a</key><string>x</string></dict><array><array><array>"), 1},
        {"a leaf root ends the document", document("<string>x</string><array><array>"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(libplistTreeDepth(c.xml), c.depth);
        EXPECT_EQ(leastAcceptedDepth(c.xml), c.depth);
    }
}

TEST(PlistNestingGuardXmlTest, RefusesAHundredThousandNestedArrays) {
    EXPECT_EQ(PlistNestingGuard::checkXml(TestSupport::nestedXmlPlist(100'000)), Verdict::kTooDeep);
    std::string unclosed = "<plist><array>";
    for (int i = 0; i < 100'000; ++i) unclosed += "<array>";
    EXPECT_EQ(PlistNestingGuard::checkXml(unclosed), Verdict::kTooDeep);
}

TEST(PlistNestingGuardXmlTest, RefusesWhatLibplistWouldStumbleOver) {
    const std::vector<std::string> documents = {
        document("<dict><key>a</key><string><array></string></dict>"),
        "<plist><!-- <dict>",
        "text <plist><dict/></plist>",
        document("<dict><unknown/></dict>"),
        document("</dict>"),
        "<plist><dict><key>a</key><string>x</string>",
        "<plist><dict><key>a</key><string>x",
        "<?xml version=\"1.0\"",
    };
    for (const std::string& xml : documents) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(PlistNestingGuard::checkXml(xml), Verdict::kMalformed);
    }
}

}  // namespace
