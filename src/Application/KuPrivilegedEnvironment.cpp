// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuPrivilegedEnvironment.h"

#include <pwd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace KuPrivilegedEnvironment {
namespace {

constexpr std::array<std::string_view, 7> kPassed = {
    "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
    "TERM",    "PKEXEC_UID", "SUDO_UID"};
// Every one of them is built into Qt and loads nothing from elsewhere.
constexpr std::array<std::string_view, 3> kPlatforms = {"xcb", "wayland", "offscreen"};

bool isLanguage(std::string_view name) {
    return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_");
}

// With no session bus named, libdbus asks the X server for one (dbus-launch --autolaunch), and any
// client of the display can answer there with an address that runs a program of its choosing
// ("unixexec:"), or lists several to try in turn. So only a single local socket address is kept;
// without one the instance has no session bus. It needs none: it reaches the user's desktop
// through processes of that user.
constexpr std::string_view kSessionBus = "DBUS_SESSION_BUS_ADDRESS";
// libdbus knows no such transport, so it connects nowhere and starts nothing.
constexpr std::string_view kNoSessionBus = "DBUS_SESSION_BUS_ADDRESS=disabled:";

bool isLocalSocketAddress(std::string_view value) {
    return value.starts_with("unix:") && value.find(';') == std::string_view::npos;
}

bool isKept(std::string_view name, std::string_view value) {
    if (std::find(kPassed.begin(), kPassed.end(), name) != kPassed.end()) return true;
    // A locale name with a slash is a path to locale files of anyone's making.
    if (isLanguage(name)) return value.find('/') == std::string_view::npos;
    if (name == kSessionBus) return isLocalSocketAddress(value);
    if (name == "QT_QPA_PLATFORM") {
        return std::find(kPlatforms.begin(), kPlatforms.end(), value) != kPlatforms.end();
    }
    return false;
}

bool isSetHere(std::string_view name) {
    return name == "HOME" || name == "USER" || name == "LOGNAME" || name == "PATH";
}

}  // namespace

std::vector<std::string> kept(const std::vector<std::string>& environment, const Account& root) {
    std::vector<std::string> result;
    bool busKept = false;
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name(entry.data(), equals);
        if (isSetHere(name)) continue;
        if (!isKept(name, std::string_view(entry).substr(equals + 1))) continue;
        result.push_back(entry);
        busKept = busKept || name == kSessionBus;
    }
    if (!busKept) result.emplace_back(kNoSessionBus);
    result.push_back("HOME=" + root.home);
    result.push_back("USER=" + root.name);
    result.push_back("LOGNAME=" + root.name);
    result.push_back("PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
    return result;
}

void restrictThisProcess() {
    std::vector<std::string> current;
    for (char** entry = environ; entry && *entry; ++entry) current.emplace_back(*entry);
    Account root{"root", "/root"};
    if (const passwd* entry = ::getpwuid(0); entry && entry->pw_name && entry->pw_dir) {
        root = {entry->pw_name, entry->pw_dir};
    }
    const std::vector<std::string> restricted = kept(current, root);
    ::clearenv();
    for (const std::string& entry : restricted) {
        const std::size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
}

}  // namespace KuPrivilegedEnvironment
