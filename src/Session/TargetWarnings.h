// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "Session/Target.h"

// What looks wrong about a target without making a scan impossible: a scan of the wrong folder
// says "clean" as readily as a scan of a clean Mac, so the user is told.
namespace Session::TargetWarnings {

// A root with none of Users, Library and System, and each home that lies outside the root.
std::vector<std::string> about(const Target& target);

}  // namespace Session::TargetWarnings
