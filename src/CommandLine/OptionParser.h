#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CommandLine {

// Walks a command's arguments left to right against the options registered with it. Only long
// options exist; a value is given as "--name VALUE" or "--name=VALUE".
class OptionParser {
  public:
    void addFlag(std::string name, bool& isSet);
    // `valueName` names the value in messages ("--root needs a FOLDER").
    void addValue(std::string name, std::string valueName, std::optional<std::string>& value);

    // Fills the registered targets; the message of the first problem found, if any.
    std::optional<std::string> parse(const std::vector<std::string>& arguments) const;

  private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for a flag
        bool* flag = nullptr;
        std::optional<std::string>* value = nullptr;
    };

    const Option* find(const std::string& name) const;
    static std::optional<std::string> store(const Option& option, std::string value);

    std::vector<Option> options_;
};

}  // namespace CommandLine
