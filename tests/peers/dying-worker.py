#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A worker killed in the middle of a clean: runs the worker test host given as its arguments,
passes every line between the window and the host, and when the window asks for a clean kills the
host and ends at once, as a worker killed by an administrator or the kernel would."""

import os
import subprocess
import sys
import threading

host = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE)


def forward_events():
    for line in host.stdout:
        sys.stdout.buffer.write(line)
        sys.stdout.buffer.flush()


threading.Thread(target=forward_events, daemon=True).start()
for request in sys.stdin.buffer:
    if b'"request":"clean"' in request:
        host.kill()
        os._exit(137)
    host.stdin.write(request)
    host.stdin.flush()
host.stdin.close()
host.wait()
