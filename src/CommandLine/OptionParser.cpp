// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine/OptionParser.h"

#include "CommandLine/HelpLayout.h"

namespace CommandLine {

void OptionParser::addFlag(std::string name, std::string shortName, std::string help, bool& isSet) {
    options_.push_back(
        Option{std::move(name), std::move(shortName), {}, std::move(help), &isSet, nullptr});
}

void OptionParser::addValue(std::string name, std::string valueName, std::string help,
                            std::optional<std::string>& value) {
    options_.push_back(
        Option{std::move(name), {}, std::move(valueName), std::move(help), nullptr, &value});
}

const OptionParser::Option* OptionParser::find(const std::string& name) const {
    for (const auto& option : options_) {
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<std::string> OptionParser::store(const Option& option, std::string value) {
    if (value.empty()) return option.name + " needs a " + option.valueName;
    // Two different roots in one call are a mistake in a script, not a choice to guess at.
    if (option.value->has_value()) return option.name + " is given more than once";
    *option.value = std::move(value);
    return std::nullopt;
}

std::vector<std::string> OptionParser::splitBundles(const std::vector<std::string>& arguments) {
    std::vector<std::string> split;
    bool optionsEnded = false;
    for (const auto& argument : arguments) {
        optionsEnded = optionsEnded || argument == "--";
        bool bundle = !optionsEnded && argument.size() > 2 && argument[0] == '-' &&
                      argument[1] != '-' && argument.find('=') == std::string::npos;
        if (!bundle) {
            split.push_back(argument);
            continue;
        }
        for (char letter : argument.substr(1)) split.push_back(std::string{'-', letter});
    }
    return split;
}

std::optional<std::string> OptionParser::parse(const std::vector<std::string>& given) const {
    const std::vector<std::string> arguments = splitBundles(given);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // Whatever follows is an operand.
            if (i + 1 < arguments.size() && !operands_) {
                return "unexpected argument " + arguments[i + 1];
            }
            while (++i < arguments.size()) operands_->push_back(arguments[i]);
            return std::nullopt;
        }
        if (!argument.starts_with('-')) {
            if (!operands_) return "unexpected argument " + argument;
            operands_->push_back(argument);
            continue;
        }
        std::size_t equals = argument.find('=');
        const Option* option = find(argument.substr(0, equals));
        if (!option) return "unknown option " + argument.substr(0, equals);

        if (option->flag) {
            if (equals != std::string::npos) return option->name + " takes no value";
            *option->flag = true;
            continue;
        }
        if (equals != std::string::npos) {
            if (auto problem = store(*option, argument.substr(equals + 1))) return problem;
            continue;
        }
        // "--root --json" is a forgotten folder, not a folder named "--json"; such a folder can
        // still be given as "--root=--json" or "./--json".
        if (i + 1 == arguments.size() || arguments[i + 1].starts_with("--")) {
            return option->name + " needs a " + option->valueName;
        }
        if (auto problem = store(*option, arguments[++i])) return problem;
    }
    return std::nullopt;
}

void OptionParser::writeHelp(std::ostream& out) const {
    std::vector<HelpRow> rows;
    for (const auto& option : options_) {
        std::string term = option.shortName.empty() ? "    " : option.shortName + ", ";
        term += option.name;
        if (!option.valueName.empty()) term += " " + option.valueName;
        rows.push_back({std::move(term), option.help});
    }
    writeHelpRows(out, rows);
}

}  // namespace CommandLine
