#pragma once

#include <string>
#include <vector>

#include "CommandLine/Subcommand.h"

class KuSystemInfo;

namespace CommandLine {

// `dezizavure facts`: the machine facts the feedback carries (boot time, serial number, model,
// system version). A fact that cannot be read is shown as absent; the reason goes to the log.
class FactsCommand : public Subcommand {
  public:
    int run(const std::vector<std::string>& arguments, const Console& console) override;

  private:
    static void writeHuman(std::ostream& out, const KuSystemInfo& facts);
    static void writeJson(std::ostream& out, const KuSystemInfo& facts);
};

}  // namespace CommandLine
