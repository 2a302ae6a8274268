// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// dezizavure-worker: the root half of the desktop app. pkexec starts it with the one argument
// "-root"; it serves the window over its standard input and output and ends when the window goes.
#include <csignal>
#include <cstdio>

#include "Worker/WorkerEnvironment.h"
#include "Worker/WorkerServer.h"

int main(int argc, char** argv) {
    // Refused before a byte of input is read: nothing a caller adds reaches the worker.
    if (!Worker::WorkerEnvironment::argumentsAccepted(argc, argv)) {
        std::fputs(
            "dezizavure-worker: started by the desktop app only, with the single argument "
            "-root\n",
            stderr);
        return 2;
    }
    Worker::WorkerEnvironment::restrictThisProcess();
    // A window that went away shows as a failed write, never as a signal that ends a removal.
    std::signal(SIGPIPE, SIG_IGN);
    Worker::WorkerSettings settings;
    settings.thisComputer = Session::Target::runningSystem();
    return Worker::WorkerServer(std::move(settings), 0, 1).run();
}
