// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine/CommonOptions.h"
#include "CommandLine/InstalledFiles.h"
#include "CommandLine/ToolIdentity.h"
#include "CommandLine/WebCommands.h"

namespace CommandLine {
namespace {

// Runs the command in dezizavure-web, which replaces this process: its output, exit status and
// errors are the command's own. Only when that program cannot be started does this one report.
class ForwardedWebCommand : public Subcommand {
  public:
    explicit ForwardedWebCommand(std::string name) : name_(std::move(name)) {}

    int run(const std::vector<std::string>& arguments, const Console& console) override {
        const std::string program = InstalledFiles::webProgram();
        std::vector<std::string> texts{std::string(kToolName), name_};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        console.out.flush();
        console.err.flush();
        ::execv(program.c_str(), argv.data());
        const int error = errno;
        return console.withModes(CommonOptions::asksForJson(arguments), console.quiet)
            .error("cannot run " + program + ": " + std::strerror(error));
    }

  private:
    const std::string name_;
};

}  // namespace

std::unique_ptr<Subcommand> createCheckUpdateCommand() {
    return std::make_unique<ForwardedWebCommand>("check-update");
}

}  // namespace CommandLine
