#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# An X client that answers the question libdbus asks when no session bus is named
# (dbus-launch --autolaunch): it owns the display's session bus selection for each user given and
# names ADDRESS there. Writes "ready" to standard output, then stays until it is killed.
# Usage: bus-bait.py ADDRESS USER...  (DISPLAY names the display; needs only libX11)
import ctypes
import sys
import time

ADDRESS, USERS = sys.argv[1].encode(), sys.argv[2:]
STRING, CARDINAL, CURRENT_TIME = 31, 6, 0

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
with open("/etc/machine-id") as machine:
    machine_id = machine.read().strip()
for user in USERS:
    selection = f"_DBUS_SESSION_BUS_SELECTION_{user}_{machine_id}".encode()
    x11.XSetSelectionOwner(display, x11.XInternAtom(display, selection, 0), window, CURRENT_TIME)
x11.XChangeProperty(display, window, x11.XInternAtom(display, b"_DBUS_SESSION_BUS_ADDRESS", 0),
                    STRING, 8, 0, ADDRESS, len(ADDRESS))
pid = (ctypes.c_long * 1)(1)
x11.XChangeProperty(display, window, x11.XInternAtom(display, b"_DBUS_SESSION_BUS_PID", 0),
                    CARDINAL, 32, 0, pid, 1)
x11.XFlush(display)
print("ready", flush=True)
while True:
    time.sleep(60)
