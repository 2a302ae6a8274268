// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AgentTrojan/KuAgentTrojan.h"

#include <algorithm>

#include "KuThreatVariants.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"

using Platform::DiagnosticLog;
using Platform::FileManager;
using Platform::PropertyList;
using ThreatVariants::Place;

namespace {

// One row of either table: a threat's list as the Mac sees it and the programs it may start.
struct StarterRow {
    std::string threat;
    std::string listPath;
    std::vector<std::string> programs;
};

void appendOnce(std::vector<std::string>& paths, const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

constexpr Place kPlaces[] = {Place::kHomeAgents, Place::kSystemAgents, Place::kSystemDaemons};

}  // namespace

KuAgentTrojan::KuAgentTrojan(const Platform::TargetVolume& volume,
                             const Platform::LaunchctlRunner& launchctl, ScanReach reach)
    : KuDetector(volume, launchctl, reach) {
    serviceRole = RemovalStep::Role::kAgentList;
    initTrojanDefs();
}

void KuAgentTrojan::initTrojanDefs() {
    agentTrojanDefs = {
        {"OSX/Olyx.A",
         {"~/Library/LaunchAgents/www.google.com.tstart.plist",
          "/Library/Application Support/google/startp"}},
        {"OSX/Olyx.B",
         {"~/Library/LaunchAgents/com.apple.DockActions.plist",
          "/Library/Audio/Plug-Ins/AudioServer"}},
        {"OSX/Olyx.C",
         {"~/Library/LaunchAgents/com.apple.DockActions.plist",
          "/Applications/Automator.app/Contents/MacOS/DockLight"}},
        {"OSX/Sabpab.A",
         {"~/Library/LaunchAgents/com.apple.PubSabAgent.plist",
          "~/Library/Preferences/com.apple.PubSabAgent.pfile"}},
        {"OSX/MacKontrol.A",
         {"~/Library/LaunchAgents/com.apple.FolderActionsxl.plist", "/Library/launched"}},
    };
}

ScanResult KuAgentTrojan::scan() {
    startScan();
    ScanResult result;
    for (const auto& list : knownLists()) scanList(list, result);
    scanLonePayloads(result);
    return result;
}

namespace {

// The rows of the fixed table, then those of the variants, each with its list's Mac path.
std::vector<StarterRow> starterRows(
    const std::map<std::string, std::vector<std::string>>& agentTrojanDefs) {
    std::vector<StarterRow> rows;
    for (const auto& [threatName, definition] : agentTrojanDefs) {
        if (definition.size() == 2) rows.push_back({threatName, definition[0], {definition[1]}});
    }
    for (const auto& variant : ThreatVariants::listVariants()) {
        rows.push_back({variant.threat,
                        ThreatVariants::folderOf(variant.place) + "/" + variant.listName,
                        variant.programs});
    }
    return rows;
}

}  // namespace

std::vector<KuAgentTrojan::KnownList> KuAgentTrojan::knownLists() const {
    const std::vector<StarterRow> rows = starterRows(agentTrojanDefs);
    // Each name a trojan gives its list, with the threats that use it, in the tables' order.
    std::vector<std::pair<std::string, std::vector<std::string>>> names;
    for (const auto& row : rows) {
        std::string name = Platform::Paths::lastPathComponent(row.listPath);
        auto known = std::find_if(names.begin(), names.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        if (known == names.end()) known = names.insert(names.end(), {name, {}});
        appendOnce(known->second, row.threat);
    }
    // A list of such a name is looked for at every place, so a move to another folder is seen.
    std::vector<KnownList> lists;
    for (Place place : kPlaces) {
        if (ThreatVariants::isSystemWide(place) && !looksAtVolume()) continue;
        for (const auto& [name, threats] : names) {
            std::string macPath = ThreatVariants::folderOf(place) + "/" + name;
            KnownList list{volume.hostPath(macPath), threats, {}};
            for (const auto& row : rows) {
                if (row.listPath == macPath) list.starters.push_back({row.threat, row.programs});
            }
            lists.push_back(std::move(list));
        }
    }
    return lists;
}

void KuAgentTrojan::scanList(const KnownList& list, ScanResult& result) {
    auto plist = loadForScan(list.path);
    if (!plist) return;
    auto program = programOf(plist->root());
    if (program) {
        // Text equality of host paths: "/Users/NAME/..." meets "~/..." exactly when NAME's home
        // is the one being scanned.
        std::string programPath = volume.hostPath(*program);
        for (const auto& starter : list.starters) {
            for (const auto& known : starter.programs) {
                if (programPath != volume.hostPath(known)) continue;
                recordFinding(starter.threat, list.path, programPath, result);
                return;
            }
        }
    }
    // The name is a trojan's, the program no one's we know: a person must judge it.
    noteSuspect({list.path, list.threats, program});
}

void KuAgentTrojan::recordFinding(const std::string& threatName, const std::string& listPath,
                                  const std::string& programPath, ScanResult& result) {
    DiagnosticLog::writeFormat("[RoZize] detect %@", {threatName});
    auto& paths = result[threatName];
    appendOnce(paths, listPath);
    Platform::ScannedPresence presence =
        FileManager::presenceForScan(programPath, confinementFor(programPath));
    // A program that could not be looked at may be there: its deletion is tried, and when it
    // fails the list that starts it stays as evidence.
    if (presence.status == Platform::ScannedPresence::Status::kUnknown) {
        noteUnexamined(programPath, presence.reason);
    }
    if (presence.status == Platform::ScannedPresence::Status::kAbsent) {
        recordService(listPath, std::nullopt);
        return;
    }
    // The program's path is the table's own, whatever the list says: no claim to check, and it
    // may be a folder that goes with everything in it.
    recordService(listPath, programPath);
    addTrustedBinFile(programPath, RemovalStep::Role::kProgram, true);
    appendOnce(paths, programPath);
}

void KuAgentTrojan::scanLonePayloads(ScanResult& result) {
    for (const auto& row : starterRows(agentTrojanDefs)) {
        for (const auto& program : row.programs) {
            if (!ThreatVariants::isInHome(program) && !looksAtVolume()) continue;
            std::string path = volume.hostPath(program);
            if (!findLonePayload(path, true)) continue;
            DiagnosticLog::writeFormat("[RoZize] detect %@", {row.threat});
            appendOnce(result[row.threat], path);
        }
    }
}

void KuAgentTrojan::describeRemoval(RemovalPlan& plan) const {
    const std::size_t start = plan.size();
    // On every removal, also with nothing recorded: a Flashback infection may have set the
    // variable for launchd even where no file of it is left.
    describeUnsetenv(plan);
    // The program goes before the list that starts it, so a failure leaves the list as evidence.
    describeServicesAndBinFiles(plan, {});
    KuRemovalRun::predictKeeps(std::span(plan).subspan(start));
}
