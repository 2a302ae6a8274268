// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Helps/KuAuthorization.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "Helps/ProcessIdentity.h"
#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"

extern char** environ;

namespace {

int executableStatus(const std::string& program) {
    if (program.empty() || program.front() != '/') return ENOENT;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) return error ? error.value() : ENOENT;
    return ::access(program.c_str(), X_OK) == 0 ? 0 : errno;
}

// The kernel keeps the first 15 bytes of a program's file name as its command name.
std::string commandNameOf(const std::string& program) {
    return std::filesystem::path(program).filename().string().substr(0, 15);
}

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

}  // namespace

KuAuthorization::KuAuthorization(KuAuthorizationSettings settings)
    : settings_(std::move(settings)) {}

std::string KuAuthorization::executable() const {
    if (!settings_.executable.empty()) return settings_.executable;
    // Beside this program as the install laid them out, whatever prefix it was given.
    return Platform::Paths::installedBesideThisProgram(DEZI_WORKER_FROM_BINDIR,
                                                       DEZI_WORKER_PROGRAM);
}

std::vector<std::string> KuAuthorization::privilegedCommand(
    const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{settings_.pkexecProgram, executable()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

int KuAuthorization::create() const {
    if (int status = executableStatus(settings_.pkcheckProgram); status != 0) return status;
    return executableStatus(settings_.pkexecProgram);
}

int KuAuthorization::copyRights() const {
    auto subject = Helps::polkitSubjectOfThisProcess();
    if (!subject) return -1;
    return Platform::ProcessRunner::run(
        settings_.pkcheckProgram,
        {"--action-id", kActionId, "--process", *subject, "--allow-user-interaction"});
}

int KuAuthorization::executeWithPrivileges(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = privilegedCommand(arguments);
    std::vector<char*> argv;
    for (auto& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, settings_.pkexecProgram.c_str(), nullptr, nullptr, argv.data(),
                      environ) != 0) {
        return -1;
    }
    return awaitHandover(pid);
}

int KuAuthorization::awaitHandover(int pid) const {
    const std::string pkexecName = commandNameOf(settings_.pkexecProgram);
    const auto deadline = std::chrono::steady_clock::now() + settings_.handoverPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return exitStatusOf(status);  // pkexec ended, or the program did
        if (ended != 0) return 0;                       // not ours to wait for
        auto name = Helps::processCommandName(pid);
        if (!name || *name != pkexecName) return 0;  // it became the program
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
