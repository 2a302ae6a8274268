// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CommandLine {

// Walks a command's arguments left to right against the options registered with it. Long options
// take a value as "--name VALUE" or "--name=VALUE"; a few flags also have a one-letter form ("-h"),
// and one-letter forms may be bundled ("-qv" is "-q -v"). "--" ends the options. Anything else is
// an operand, which only a command that asks for operands takes; for others it is unexpected.
class OptionParser {
  public:
    // `shortName` may be empty; `help` is the option's line in the command's --help.
    void addFlag(std::string name, std::string shortName, std::string help, bool& isSet);
    // `valueName` names the value in the help and in messages ("--root needs a FOLDER").
    void addValue(std::string name, std::string valueName, std::string help,
                  std::optional<std::string>& value);

    // Operands go to operands, in their order.
    void acceptOperands(std::vector<std::string>& operands) { operands_ = &operands; }

    // Fills the registered targets; the message of the first problem found, if any.
    std::optional<std::string> parse(const std::vector<std::string>& arguments) const;

    // The options in the order they were added, one row each.
    void writeHelp(std::ostream& out) const;

  private:
    struct Option {
        std::string name;
        std::string shortName;
        std::string valueName;  // empty for a flag
        std::string help;
        bool* flag = nullptr;
        std::optional<std::string>* value = nullptr;
    };

    const Option* find(const std::string& name) const;
    static std::vector<std::string> splitBundles(const std::vector<std::string>& arguments);
    static std::optional<std::string> store(const Option& option, std::string value);

    std::vector<Option> options_;
    std::vector<std::string>* operands_ = nullptr;
};

}  // namespace CommandLine
