// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>
#include <vector>

// Where the authorization tools live and what they start. The defaults are the system's own
// polkit tools; tests give stand-ins. Never read from the environment: a privileged process
// must not run a program that the environment names.
struct KuAuthorizationSettings {
    std::string pkcheckProgram = "/usr/bin/pkcheck";
    std::string pkexecProgram = "/usr/bin/pkexec";
    // The program pkexec starts with rights; empty means the installed privileged worker (beside
    // this program as installed, else where the build was configured to install it).
    std::string executable;
    // How long the relaunch waits for pkexec to take over (see executeWithPrivileges).
    std::chrono::milliseconds handoverPatience{10000};
};

// The desktop's authorization service, polkit: an action of our own whose rule asks for an
// administrator, checked for this process with pkcheck and then used by pkexec.
class KuAuthorization {
  public:
    static constexpr const char* kActionId = "com.tolvane.dezizavure.run";

    explicit KuAuthorization(KuAuthorizationSettings settings);

    // Makes sure both tools can be run: 0, or the errno value that says why not.
    int create() const;
    // Asks polkit whether this process may run the action, letting the desktop show its password
    // dialog: pkcheck's exit status (0 granted, 1 refused, 3 dismissed, ...), or -1 when it
    // could not be asked at all.
    int copyRights() const;
    // Starts pkexec with the executable and the arguments, without a shell and without waiting
    // for the program: 0 when pkexec turned into the program (or was still asking when the
    // patience ran out), else pkexec's exit status (126 dismissed, 127 not authorized), 128 plus
    // the signal that ended it, or -1 when it could not be started.
    int executeWithPrivileges(const std::vector<std::string>& arguments) const;

    // The program that pkexec starts: the installed worker unless the settings name another.
    std::string executable() const;
    // The command that starts it with rights: pkexec, the program and the arguments.
    std::vector<std::string> privilegedCommand(const std::vector<std::string>& arguments) const;

  private:
    // pkexec authorizes its parent process, and refuses when that parent is gone; so the caller
    // stays until pkexec has turned into the program or given up, for at most the patience.
    int awaitHandover(int pid) const;

    KuAuthorizationSettings settings_;
};
