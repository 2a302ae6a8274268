// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CommandLine/OptionParser.h"
#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/ThreatListing.h"
#include "KuOriginalKeeper.h"

namespace Quarantine {
class Keeper;
class Store;
}  // namespace Quarantine

namespace CommandLine {

// What a clean keeps of what it changes: its options (--no-quarantine, --quarantine-dir), and the
// store and keeper of one clean.
class CleanQuarantine {
  public:
    CleanQuarantine();
    ~CleanQuarantine();
    CleanQuarantine(const CleanQuarantine&) = delete;
    CleanQuarantine& operator=(const CleanQuarantine&) = delete;

    void addTo(OptionParser& parser);

    // Opens (and creates) the store before anything changes; why not, when it is refused.
    std::optional<std::string> begin(const ResolvedTarget& target, const ThreatListing& found);
    // What the removal hands the originals to; nothing with --no-quarantine.
    KuOriginalKeeper* keeper() const;
    // The entry the clean's originals went to, once anything was kept.
    std::optional<std::string> entryId() const;

  private:
    bool disabled_ = false;
    std::optional<std::string> folder_;
    std::unique_ptr<Quarantine::Store> store_;
    std::unique_ptr<Quarantine::Keeper> keeper_;
};

// --quarantine-dir FOLDER, shared by clean and the quarantine commands.
void addQuarantineFolderOption(OptionParser& parser, std::optional<std::string>& folder);

}  // namespace CommandLine
