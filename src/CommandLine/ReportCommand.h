#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CommandLine/OptionParser.h"
#include "CommandLine/Subcommand.h"

namespace CommandLine {

// A command without a target that reports in human or JSON form: it shares the parsing of
// "--json" and "--help" and adds options of its own.
class ReportCommand : public Subcommand {
  public:
    int run(const std::vector<std::string>& arguments, const Console& console) final;

  protected:
    virtual std::string_view name() const = 0;
    virtual std::string_view help() const = 0;
    virtual void addOptions(OptionParser& parser) = 0;
    // Runs once the options are in; returns the exit status.
    virtual int report(const Console& console) = 0;

    bool json = false;
};

}  // namespace CommandLine
