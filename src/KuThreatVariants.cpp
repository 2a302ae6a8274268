// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuThreatVariants.h"

namespace ThreatVariants {
namespace {

using enum Place;

const std::vector<ListVariant> kListVariants = {
    // Without administrator rights Olyx.A keeps its program in the home.
    // Source: Microsoft Malware Protection Center, "Backdoor:MacOS_X/Olyx.A" (2011).
    {"OSX/Olyx.A",
     kHomeAgents,
     "www.google.com.tstart.plist",
     {"~/Library/Application Support/google/startp"}},
    // With administrator rights Olyx.A installs its agent for every user.
    // Source: Microsoft, "Backdoor:MacOS_X/Olyx.A" (2011).
    {"OSX/Olyx.A",
     kSystemAgents,
     "www.google.com.tstart.plist",
     {"/Library/Application Support/google/startp"}},
    // With administrator rights MacKontrol.A installs its agent for every user.
    // Source: F-Secure, "Backdoor:OSX/MacKontrol.A" (2012).
    {"OSX/MacKontrol.A", kSystemAgents, "com.apple.FolderActionsxl.plist", {"/Library/launched"}},
};

const std::vector<PayloadVariant> kPayloadVariants = {
    // Flashback's early library, injected through ~/.MacOSX/environment.plist; it stays when
    // the setting is gone. Source: Intego, the OSX/flashback.A warning of September 2011.
    {"OSX/Flashback", "~/Library/Preferences/Preferences.dylib"},
};

}  // namespace

std::span<const ListVariant> listVariants() { return kListVariants; }

std::span<const PayloadVariant> payloadVariants() { return kPayloadVariants; }

std::string folderOf(Place place) {
    switch (place) {
        case kHomeAgents:
            return "~/Library/LaunchAgents";
        case kSystemAgents:
            return "/Library/LaunchAgents";
        case kSystemDaemons:
            return "/Library/LaunchDaemons";
    }
    return "~/Library/LaunchAgents";
}

bool isSystemWide(Place place) { return place != kHomeAgents; }

bool isInHome(const std::string& macPath) { return macPath.starts_with('~'); }

}  // namespace ThreatVariants
