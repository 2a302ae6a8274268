// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The worker's server over a fixture volume, for the tests: "this computer" is the fixture's root
// and home with a recording launchctl, and the store lies in the fixture. Never installed; the
// worker itself takes nothing but -root.
//
//   worker_test_host ROOT HOME LAUNCHCTL STORE
#include <csignal>
#include <cstdio>

#include "Worker/WorkerServer.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: worker_test_host ROOT HOME LAUNCHCTL STORE\n", stderr);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    Worker::WorkerSettings settings;
    settings.thisComputer = Session::Target(argv[1], {argv[2]}).withLaunchctl(argv[3]);
    settings.quarantineFolder = argv[4];
    return Worker::WorkerServer(std::move(settings), 0, 1).run();
}
