#pragma once

#include <string_view>

#include "CommandLine/OptionParser.h"
#include "CommandLine/ResolvedTarget.h"
#include "CommandLine/Subcommand.h"
#include "CommandLine/TargetOptions.h"

namespace CommandLine {

// A command that looks at one target: it takes the target options, --json and --help, and runs
// only once the target's folders are known to exist and to be readable.
class TargetCommand : public Subcommand {
  public:
    int run(const std::vector<std::string>& arguments, const Console& console) final;

  protected:
    virtual std::string_view name() const = 0;
    virtual std::string_view help() const = 0;
    // Options of the command's own besides the common ones.
    virtual void addOptions(OptionParser& parser) { (void)parser; }
    virtual int runOn(const ResolvedTarget& target, const Console& console) = 0;

    bool json = false;

  private:
    void writeHelp(std::ostream& out) const;
};

}  // namespace CommandLine
