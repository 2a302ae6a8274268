// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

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
        return {-1, program + " could not be started: " + std::strerror(error)};
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {-1, program + " could not be waited for: " + std::strerror(errno)};
    }
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return {0, {}};
        return {code, program + " exited with status " + std::to_string(code)};
    }
    if (WIFSIGNALED(status)) {
        return {128 + WTERMSIG(status),
                program + " was ended by signal " + std::to_string(WTERMSIG(status))};
    }
    return {-1, program + " ended in an unknown way"};
}

}  // namespace Platform
