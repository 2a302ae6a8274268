// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace Platform {

int ProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments) {
    return runForOutcome(program, arguments).status;
}

ProcessOutcome ProcessRunner::runForOutcome(const std::string& program,
                                            const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
        return {-1, Problem{Problem::Kind::kProgramNotStarted, error, program}};
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {-1, Problem{Problem::Kind::kProgramNotWaited, errno, program}};
    }
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return {0, {}};
        return {code, Problem{Problem::Kind::kProgramExited, 0, program, {}, code}};
    }
    if (WIFSIGNALED(status)) {
        return {128 + WTERMSIG(status),
                Problem{Problem::Kind::kProgramSignalled, 0, program, {}, WTERMSIG(status)}};
    }
    return {-1, Problem{Problem::Kind::kProgramEndedOddly, 0, program}};
}

}  // namespace Platform
