// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "Platform/PropertyList.h"

namespace TestSupport {

// Property lists whose root dictionary holds "k", and under it arrays nested so that `depth`
// dictionaries and arrays lie on the deepest path (the root counts as one).
std::string nestedXmlPlist(int depth);
std::string nestedBinaryPlist(int depth);
std::string nestedOldStylePlist(int depth);

// A binary list in which no path that a walk first takes is deep, yet the tree is: the root holds
// `segments` chains of `length` arrays, and each chain ends in the first array of the chain before
// it, so the deepest path runs through all of them.
std::string chainedSegmentsBinaryPlist(int segments, int length);

// The binary form of a tree, as libplist writes it.
std::string binaryPlistOf(const Platform::PlistNode& tree);

// A launch agent as the detectors see it: Label, ProgramArguments and an LSEnvironment holding
// DYLD_INSERT_LIBRARIES.
Platform::PlistNode launchAgentTree();

}  // namespace TestSupport
