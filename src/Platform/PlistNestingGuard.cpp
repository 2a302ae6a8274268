// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/PlistNestingGuard.h"

#include "Platform/PropertyList.h"

// Each form has a unit of its own: BinaryPlistWalker.cpp and XmlNestingScanner.cpp.
namespace Platform {

const PlistNestingGuard::Limits PlistNestingGuard::kDefaultLimits{
    PropertyList::kMaxNestingDepth, PlistNestingGuard::kMaxExpandedNodes,
    PlistNestingGuard::kMaxDepthSum};

}  // namespace Platform
