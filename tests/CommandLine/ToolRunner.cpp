// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ToolRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

#include "SchemaCheck.h"
#include "TempTree.h"

extern char** environ;

namespace CliTest {
namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void failSetup(const char* step) {
    std::fprintf(stderr, "setup failed: %s: %s\n", step, std::strerror(errno));
    ::_exit(kSetupFailed);
}

void bindReadOnly(const std::string& folder) {
    if (::unshare(CLONE_NEWNS) != 0) failSetup("unshare");
    // Keep the new mounts inside this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) failSetup("private");
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) failSetup("bind");
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        failSetup("read-only");
    }
}

void becomeUser(uid_t user) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
        failSetup("setuid");
    }
}

[[noreturn]] void runChild(const std::string& outPath, const std::string& errPath,
                           const RunOptions& options, char** argv, char** envp) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) failSetup("output");
    int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, 0) < 0) failSetup("input");
    if (options.readOnlyFolder) bindReadOnly(*options.readOnlyFolder);
    if (options.user) becomeUser(*options.user);
    ::execve(argv[0], argv, envp);
    failSetup("execve");
}

}  // namespace

ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const RunOptions& options) {
    TestSupport::TempTree captures;
    std::string outPath = captures / "out";
    std::string errPath = captures / "err";

    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) envStrings.emplace_back(*entry);
    std::vector<char*> argv = pointersTo(argvStrings);
    std::vector<char*> envp = pointersTo(envStrings);

    ToolRun run;
    pid_t child = ::fork();
    if (child == 0) runChild(outPath, errPath, options, argv.data(), envp.data());
    if (child < 0) return run;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = TestSupport::readFile(outPath);
    run.err = TestSupport::readFile(errPath);
    return run;
}

namespace {

// A clean keeps its originals in /var/lib unless told otherwise: a test's clean keeps them in a
// store of the test run's own instead, unless the test names one or asks for none.
std::vector<std::string> withTestStore(const std::vector<std::string>& given) {
    static const TestSupport::TempTree store;
    if (given.empty() || given.front() != "clean") return given;
    for (const auto& argument : given) {
        if (argument.starts_with("--quarantine-dir") || argument == "--no-quarantine") return given;
    }
    std::vector<std::string> arguments = given;
    arguments.insert(arguments.begin() + 1, {"--quarantine-dir", store.path().string()});
    return arguments;
}

// Whether a run's standard output is meant to be one JSON document: --json was given as an option
// (not after "--") and something was written, or what was written is an object.
bool writesDocument(const std::vector<std::string>& arguments, const std::string& out) {
    if (out.starts_with('{')) return true;
    if (out.empty()) return false;
    for (const auto& argument : arguments) {
        if (argument == "--") return false;
        if (argument == "--json") return true;
    }
    return false;
}

// Every document a test makes the tool write is held to the published schema, whether or not the
// test reads it.
ToolRun checkedAgainstSchema(const std::vector<std::string>& arguments, ToolRun run) {
    if (writesDocument(arguments, run.out)) {
        std::string call;
        for (const auto& argument : arguments) call += " " + argument;
        EXPECT_EQ(schemaProblems(run.out), "") << "dezizavure" << call << "\n" << run.out;
    }
    return run;
}

ToolRun runToolUnchecked(const std::vector<std::string>& arguments, const RunOptions& options) {
    if (!options.user) return runProgram(DEZI_TOOL_PATH, arguments, options);
    // Another user may not reach the build tree at all (a checkout under /root, or below any
    // folder only its owner may enter), so it runs a copy kept in a folder everyone may enter.
    // Where even that cannot be run, the child says "setup failed: execve" and the test skips.
    TestSupport::TempTree shelf;
    namespace fs = std::filesystem;
    const fs::perms everyoneRuns = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
    const fs::path copy = shelf.path() / "dezizavure";
    std::error_code error;
    fs::permissions(shelf.path(), everyoneRuns, error);
    if (!error) fs::copy_file(DEZI_TOOL_PATH, copy, error);
    if (!error) fs::permissions(copy, everyoneRuns, error);
    if (error) return {kSetupFailed, "", "setup failed: copying the program: " + error.message()};
    return runProgram(copy.string(), arguments, options);
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& given, const RunOptions& options) {
    const std::vector<std::string> arguments = withTestStore(given);
    return checkedAgainstSchema(arguments, runToolUnchecked(arguments, options));
}

}  // namespace CliTest
