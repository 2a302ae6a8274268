// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AgentTrojan/KuAgentTrojan.h"

#include "Platform/DiagnosticLog.h"

using Platform::DiagnosticLog;
using Platform::FileManager;
using Platform::PropertyList;

KuAgentTrojan::KuAgentTrojan(const Platform::TargetVolume& volume,
                             const Platform::LaunchctlRunner& launchctl)
    : KuDetector(volume, launchctl) {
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
    for (const auto& [threatName, definition] : agentTrojanDefs) {
        if (auto paths = scanOne(threatName, definition)) result[threatName] = std::move(*paths);
    }
    return result;
}

std::optional<std::vector<std::string>> KuAgentTrojan::scanOne(
    const std::string& threatName, const std::vector<std::string>& definition) {
    if (definition.size() != 2) return std::nullopt;
    std::string plistPath = volume.hostPath(definition[0]);
    auto plist = loadForScan(plistPath);
    if (!plist) return std::nullopt;
    auto program = programOf(plist->root());
    if (!program) return std::nullopt;
    std::string programPath = volume.hostPath(*program);
    if (programPath != volume.hostPath(definition[1])) return std::nullopt;

    DiagnosticLog::writeFormat("[RoZize] detect %@", {threatName});
    Platform::ScannedPresence presence =
        FileManager::presenceForScan(programPath, confinementFor(programPath));
    // A program that could not be looked at may be there: its deletion is tried, and when it
    // fails the list that starts it stays as evidence.
    if (presence.status == Platform::ScannedPresence::Status::kUnknown) {
        noteUnexamined(programPath, presence.reason);
    }
    if (presence.status == Platform::ScannedPresence::Status::kAbsent) {
        recordService(plistPath, std::nullopt);
        return std::vector<std::string>{plistPath};
    }
    // The program's path is the table's own, whatever the list says: no claim to check, and it
    // may be a folder that goes with everything in it.
    recordService(plistPath, programPath);
    addTrustedBinFile(programPath, RemovalStep::Role::kProgram, true);
    return std::vector<std::string>{plistPath, programPath};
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
