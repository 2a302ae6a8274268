// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the worker keeps of whoever started it: the argument "-root" and the user who asked.
namespace Worker::WorkerEnvironment {

// True for exactly one argument, "-root".
bool argumentsAccepted(int argc, char** argv);

// Drops every variable but PKEXEC_UID (when it is a user id), sets a fixed PATH and umask, and
// closes every descriptor but the three standard ones: no library, locale, home or program the
// caller names reaches a process that runs as root.
void restrictThisProcess();

}  // namespace Worker::WorkerEnvironment
