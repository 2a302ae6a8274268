// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <vector>

// The publicly documented variants of the six threats, beside the fixed table each detector keeps
// of its own: where else a trojan puts its list, and which other programs that list may start.
// Every row notes the public analysis it comes from beside it in KuThreatVariants.cpp.
namespace ThreatVariants {

// The three folders launchd reads lists from.
enum class Place {
    kHomeAgents,     // ~/Library/LaunchAgents, one per home
    kSystemAgents,   // /Library/LaunchAgents, one per volume
    kSystemDaemons,  // /Library/LaunchDaemons, one per volume
};

// A trojan's list at a place, and the programs it may start as the Mac writes them: absolute,
// or in the home ("~/..."; a list may spell that "/Users/NAME/...", which the target volume turns
// into the same host path for the home of NAME).
struct ListVariant {
    std::string threat;
    Place place;
    std::string listName;
    std::vector<std::string> programs;
};

// A payload no list of any row names, found at its fixed place even with no list left.
struct PayloadVariant {
    std::string threat;
    std::string path;
};

std::span<const ListVariant> listVariants();
std::span<const PayloadVariant> payloadVariants();

// The folder of a place as the Mac sees it: "~/Library/LaunchAgents", ...
std::string folderOf(Place place);
// Whether the place is one folder of the whole volume rather than one per home.
bool isSystemWide(Place place);
// Whether a path as the Mac writes it lies in the home folder.
bool isInHome(const std::string& macPath);

}  // namespace ThreatVariants
