// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandLine/StandardCommand.h"

namespace Quarantine {
class Store;
}  // namespace Quarantine

namespace CommandLine {

// `dezizavure quarantine list|restore|purge`: the originals that cleans kept.
class QuarantineCommand : public Subcommand {
  public:
    int run(const std::vector<std::string>& arguments, const Console& console) override;
};

// The options and operands every quarantine command takes.
class QuarantineSubcommand : public StandardCommand {
  protected:
    void addOptions(OptionParser& parser) override;
    virtual void addCommandOptions(OptionParser& parser) { (void)parser; }
    // The store named by --quarantine-dir, or the default one.
    std::string storeFolder() const;

    std::optional<std::string> folder_;
    std::vector<std::string> operands_;
};

class QuarantineListCommand : public QuarantineSubcommand {
  protected:
    std::string_view name() const override { return "quarantine list"; }
    std::string_view help() const override;
    std::optional<std::string> optionConflict() const override;
    int execute(const RunContext& context) override;
};

class QuarantineRestoreCommand : public QuarantineSubcommand {
  protected:
    std::string_view name() const override { return "quarantine restore"; }
    std::string_view help() const override;
    void addCommandOptions(OptionParser& parser) override;
    std::optional<std::string> optionConflict() const override;
    int execute(const RunContext& context) override;

  private:
    bool dryRun_ = false;
};

class QuarantinePurgeCommand : public QuarantineSubcommand {
  protected:
    std::string_view name() const override { return "quarantine purge"; }
    std::string_view help() const override;
    void addCommandOptions(OptionParser& parser) override;
    std::optional<std::string> optionConflict() const override;
    int execute(const RunContext& context) override;

  private:
    // The entries a purge names, or why it names none it may purge.
    std::optional<std::string> chooseEntries(const Quarantine::Store& store,
                                             std::vector<std::string>& ids) const;

    bool all_ = false;
    std::optional<std::string> olderThan_;
};

}  // namespace CommandLine
