// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The worker's server over a fixture volume, for the tests: "this computer" is the fixture's root
// and home with a recording launchctl, and the store lies in the fixture. Never installed; the
// worker itself takes nothing but -root.
//
//   worker_test_host ROOT LAUNCHCTL STORE HOME...   (LAUNCHCTL "-": a target with no launchctl)
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Worker/WorkerServer.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: worker_test_host ROOT LAUNCHCTL STORE HOME...\n", stderr);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    Worker::WorkerSettings settings;
    settings.thisComputer =
        Session::Target(argv[1], std::vector<std::string>(argv + 4, argv + argc));
    if (std::string_view(argv[2]) != "-") {
        settings.thisComputer = settings.thisComputer.withLaunchctl(argv[2]);
    } else {
        settings.thisComputer.launchctl.reset();
    }
    settings.quarantineFolder = argv[3];
    return Worker::WorkerServer(std::move(settings), 0, 1).run();
}
