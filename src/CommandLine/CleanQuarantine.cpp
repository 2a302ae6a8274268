// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/CleanQuarantine.h"

#include <variant>

#include "Quarantine/Keeper.h"
#include "Quarantine/Store.h"
#include "ShortVersion.h"

namespace CommandLine {

CleanQuarantine::CleanQuarantine() = default;
CleanQuarantine::~CleanQuarantine() = default;

void addQuarantineFolderOption(OptionParser& parser, std::optional<std::string>& folder) {
    parser.addValue(
        "--quarantine-dir", "FOLDER",
        std::string("the quarantine store (default ") + Quarantine::Store::kDefaultFolder + ")",
        folder);
}

void CleanQuarantine::addTo(OptionParser& parser) {
    parser.addFlag("--no-quarantine", "", "delete and rewrite without keeping the originals",
                   disabled_);
    addQuarantineFolderOption(parser, folder_);
}

std::optional<std::string> CleanQuarantine::begin(const ResolvedTarget& target,
                                                  const ThreatListing& found) {
    if (disabled_) return std::nullopt;
    auto opened =
        Quarantine::Store::open(folder_.value_or(Quarantine::Store::kDefaultFolder), true);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        return *problem +
               "; nothing was changed (--no-quarantine cleans without keeping originals)";
    }
    store_ = std::make_unique<Quarantine::Store>(std::get<Quarantine::Store>(std::move(opened)));
    Quarantine::CleanFacts facts{
        target.root, target.homes, std::string(Platform::kShortVersion), {}};
    for (const auto& [threat, paths] : found.threats) {
        for (const auto& path : paths) facts.threatOf.emplace(path, threat);
    }
    keeper_ = std::make_unique<Quarantine::Keeper>(*store_, std::move(facts));
    return std::nullopt;
}

KuOriginalKeeper* CleanQuarantine::keeper() const { return keeper_.get(); }

std::optional<std::string> CleanQuarantine::entryId() const {
    return keeper_ ? keeper_->entryId() : std::nullopt;
}

}  // namespace CommandLine
