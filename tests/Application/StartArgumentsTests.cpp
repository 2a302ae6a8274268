// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "KuPrivilegedEnvironment.h"
#include "KuStartArguments.h"

namespace {

struct StartCase {
    std::vector<std::string> arguments;
    bool privileged;
    KuStartRequest request;
};

TEST(StartArgumentsTest, APrivilegedStartTakesNothingButMinusRoot) {
    using enum KuStartRequest;
    const std::vector<StartCase> cases = {
        {{}, true, Run},
        {{"-root"}, true, Run},
        {{"--help"}, true, ShowHelp},
        {{"--version"}, true, ShowVersion},
        {{"-root", "-platformpluginpath", "/tmp/x", "-platform", "x"}, true, Refuse},
        {{"-platform", "offscreen"}, true, Refuse},
        {{"-root", "-root"}, true, Refuse},
        {{"-root", "--help"}, true, Refuse},
        {{"--help", "-root"}, true, Refuse},
        {{"-style=x"}, true, Refuse},
        {{"root"}, true, Refuse},
        {{""}, true, Refuse},
        // An ordinary instance is its user's own process; Qt may take what that user gives it.
        {{"-platform", "offscreen", "-root"}, false, Run},
        {{"--help"}, false, ShowHelp},
        {{"--version"}, false, ShowVersion},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments) shown += "[" + argument + "]";
        SCOPED_TRACE(shown + (c.privileged ? " as root" : " as a user"));
        const KuStartDecision decision = decideStart(c.arguments, c.privileged);
        EXPECT_EQ(decision.request, c.request);
        EXPECT_EQ(decision.refusal.empty(), c.request != Refuse);
    }
}

TEST(StartArgumentsTest, ARefusalShowsTheArgumentHarmlessly) {
    const KuStartDecision decision =
        decideStart({"-root", "-x\x1b[2J\n" + std::string(200, 'a')}, true);
    EXPECT_TRUE(decision.refusal.starts_with(
        "Refused to start with administrator rights: no argument but -root is taken, got "
        "\"-x?[2J?aaa"))
        << decision.refusal;
    EXPECT_TRUE(decision.refusal.ends_with("a\"...")) << decision.refusal;
}

TEST(PrivilegedEnvironmentTest, KeepsTheDisplayAndLanguageAndNothingThatLoadsOrConfigures) {
    const std::vector<std::string> given = {
        "DISPLAY=:1", "XAUTHORITY=/home/alice/.Xauthority", "WAYLAND_DISPLAY=wayland-0",
        "XDG_RUNTIME_DIR=/run/user/1000", "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
        "TERM=xterm", "PKEXEC_UID=1000", "SUDO_UID=1000", "LANG=de_DE.UTF-8", "LANGUAGE=de:en",
        "LC_MESSAGES=de_DE.UTF-8", "LC_ALL=/home/alice/locale",
        // The user's home and the places below it that Qt, GTK and fontconfig read.
        "HOME=/home/alice", "USER=alice", "LOGNAME=alice", "PATH=/home/alice/bin:/usr/bin",
        "XDG_CONFIG_HOME=/home/alice/.config", "XDG_DATA_HOME=/home/alice/.local/share",
        "XDG_CONFIG_DIRS=/home/alice", "XDG_DATA_DIRS=/home/alice", "XDG_CURRENT_DESKTOP=x",
        "FONTCONFIG_FILE=/home/alice/fonts.conf", "FONTCONFIG_PATH=/home/alice",
        // Plugins, platforms, styles, themes, drivers and modules chosen by the caller.
        "QT_PLUGIN_PATH=/home/alice/p", "QT_QPA_PLATFORM_PLUGIN_PATH=/home/alice/p",
        "QT_QPA_PLATFORMTHEME=x", "QT_STYLE_OVERRIDE=x", "QT_QPA_GENERIC_PLUGINS=x",
        "QT_IM_MODULE=x", "QT_XCB_GL_INTEGRATION=x", "QML2_IMPORT_PATH=/home/alice",
        "LIBGL_DRIVERS_PATH=/home/alice", "GCONV_PATH=/home/alice", "GTK_MODULES=x",
        "LD_LIBRARY_PATH=/home/alice", "SNAP=/home/alice", "SESSION_MANAGER=x", "NOEQUALS"};
    const std::vector<std::string> expected = {
        "DISPLAY=:1",
        "XAUTHORITY=/home/alice/.Xauthority",
        "WAYLAND_DISPLAY=wayland-0",
        "XDG_RUNTIME_DIR=/run/user/1000",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
        "TERM=xterm",
        "PKEXEC_UID=1000",
        "SUDO_UID=1000",
        "LANG=de_DE.UTF-8",
        "LANGUAGE=de:en",
        "LC_MESSAGES=de_DE.UTF-8",
        "HOME=/root",
        "USER=root",
        "LOGNAME=root",
        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"};
    EXPECT_EQ(KuPrivilegedEnvironment::kept(given, {"root", "/root"}), expected);
}

TEST(PrivilegedEnvironmentTest, OnlyQtsOwnDesktopAndOffscreenPlatformsMayBeChosen) {
    for (const char* platform : {"xcb", "wayland", "offscreen"}) {
        const std::string entry = std::string("QT_QPA_PLATFORM=") + platform;
        EXPECT_EQ(KuPrivilegedEnvironment::kept({entry}, {"root", "/root"}).front(), entry);
    }
    // Others open a port (vnc), drive devices (linuxfb, eglfs), read a file of the caller's
    // (offscreen's configuration) or name the caller's plugin.
    for (const char* platform : {"vnc", "linuxfb", "eglfs", "offscreen:configfile=/home/a/c",
                                 "wayland;xcb", "marked", "", "XCB"}) {
        const std::string entry = std::string("QT_QPA_PLATFORM=") + platform;
        EXPECT_EQ(KuPrivilegedEnvironment::kept({entry}, {"root", "/root"}).size(), 5u) << entry;
    }
}

// Without a bus address libdbus asks the X server for one, where any client of the display may
// answer; an address may also name a program to run, or several addresses to try in turn.
TEST(PrivilegedEnvironmentTest, KeepsOneLocalSessionBusAndElseNoneThatTheDisplayCouldName) {
    const std::string none = "DBUS_SESSION_BUS_ADDRESS=disabled:";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus"},
         "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus"},
        {{"DBUS_SESSION_BUS_ADDRESS=unix:abstract=/tmp/dbus-x,guid=1"},
         "DBUS_SESSION_BUS_ADDRESS=unix:abstract=/tmp/dbus-x,guid=1"},
        {{}, none},
        {{"DBUS_SESSION_BUS_ADDRESS="}, none},
        {{"DBUS_SESSION_BUS_ADDRESS=autolaunch:"}, none},
        {{"DBUS_SESSION_BUS_ADDRESS=unixexec:path=/home/alice/run"}, none},
        {{"DBUS_SESSION_BUS_ADDRESS=unix:path=/x;unixexec:path=/home/alice/run"}, none},
        {{"DBUS_SESSION_BUS_ADDRESS=tcp:host=example.org,port=1"}, none},
    };
    for (const auto& [given, expected] : cases) {
        const auto kept = KuPrivilegedEnvironment::kept(given, {"root", "/root"});
        EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                                [](const std::string& entry) {
                                    return entry.starts_with("DBUS_SESSION_BUS_ADDRESS=");
                                }),
                  1)
            << (given.empty() ? "nothing" : given.front());
        EXPECT_NE(std::find(kept.begin(), kept.end(), expected), kept.end())
            << (given.empty() ? "nothing" : given.front());
    }
}

}  // namespace
