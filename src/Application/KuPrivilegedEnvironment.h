// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The environment of a privileged instance. Whoever starts it chooses its environment, and Qt
// and the libraries below it take code and configuration from there: plugin folders, a platform
// or style to load, a theme, an input method, GL drivers, font configuration, and the home folder
// whose settings they read. So a privileged instance keeps only what it needs to reach the
// user's display and to speak the user's language, and lives in root's own home.
namespace KuPrivilegedEnvironment {

struct Account {
    std::string name;
    std::string home;
};

// The "NAME=value" entries kept from `environment`, followed by HOME, USER, LOGNAME and PATH
// of root's own. Kept: the display (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR),
// DBUS_SESSION_BUS_ADDRESS when it is one "unix:" address (else one that connects nowhere, so
// that libdbus never asks the display for a bus), the terminal type, the user who asked
// (PKEXEC_UID, SUDO_UID), the language (LANG, LANGUAGE, LC_*) unless it names a file, and
// QT_QPA_PLATFORM when it is exactly xcb or wayland (the desktops) or offscreen (no display:
// tests, headless runs).
std::vector<std::string> kept(const std::vector<std::string>& environment, const Account& root);

// Replaces this process's environment with the kept one. Call it before any thread starts.
void restrictThisProcess();

}  // namespace KuPrivilegedEnvironment
