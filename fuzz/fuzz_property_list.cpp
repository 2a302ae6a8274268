// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the property-list reader, then checks two promises: the nesting guard
// never measures less depth than the tree libplist actually builds, and whatever is read can be
// written as XML and read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/PlistNestingGuard.h"
#include "Platform/PropertyList.h"
#include "PlistTreeDepth.h"

namespace {

using Platform::PlistNestingGuard;
using Platform::PropertyList;

// Parses the bytes the guard lets through with libplist directly (whatever the root's kind) and
// makes sure a guard with one level less would have refused them.
void checkGuardAgainstLibplist(std::string_view bytes) {
    const bool binary = bytes.starts_with("bplist00");
    auto check = [&](PlistNestingGuard::Limits limits) {
        return binary ? PlistNestingGuard::checkBinary(bytes, limits)
                      : PlistNestingGuard::checkXml(bytes, limits);
    };
    if (check(PlistNestingGuard::kDefaultLimits) != PlistNestingGuard::Verdict::kSafe) return;

    const std::string copy(bytes);
    plist_t root = nullptr;
    if (binary) {
        plist_from_bin(copy.data(), static_cast<uint32_t>(copy.size()), &root);
    } else {
        plist_from_xml(copy.data(), static_cast<uint32_t>(copy.size()), &root);
    }
    Platform::PlistNode owned(root);
    if (!owned) return;
    const int depth = TestSupport::plistTreeDepth(owned.get());
    if (depth > PropertyList::kMaxNestingDepth) __builtin_trap();
    if (depth > 0 &&
        check({depth - 1, PlistNestingGuard::kMaxExpandedNodes, PlistNestingGuard::kMaxDepthSum}) ==
            PlistNestingGuard::Verdict::kSafe) {
        __builtin_trap();
    }
}

void exerciseList(PropertyList& list) {
    Platform::PlistDictionaryView root = list.root();
    (void)root.stringValue("Program");
    (void)root.firstArrayString("ProgramArguments");
    (void)root.isEmptyArray("ProgramArguments");
    if (auto environment = root.dictionaryValue("LSEnvironment")) {
        (void)environment->stringValue("DYLD_INSERT_LIBRARIES");
    }
    const std::string xml = list.toXml();
    if (!PropertyList::parse(xml)) __builtin_trap();
    list.removeKey("LSEnvironment");
    if (list.root().contains("LSEnvironment")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkGuardAgainstLibplist(bytes);
    if (std::optional<PropertyList> list = PropertyList::parse(bytes)) exerciseList(*list);
    return 0;
}
