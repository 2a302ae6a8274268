// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Application/KuDesktop.h"

// The desktop of the user who started the app. An ordinary instance asks its own session. A
// privileged instance never starts a browser or a file manager as root: it starts them as the
// user who asked for the rights (PKEXEC_UID, else SUDO_UID), in that user's session, and
// reports failure when there is no such user.
class KuUserDesktop : public KuDesktop {
  public:
    struct Settings {
        std::string xdgOpen = "/usr/bin/xdg-open";
        std::string dbusSend = "/usr/bin/dbus-send";
        // Where a user's session bus and runtime folder live: <runtimeBase>/<uid>.
        std::string runtimeBase = "/run/user";
    };

    KuUserDesktop();
    explicit KuUserDesktop(Settings settings);

    bool openUrl(const QUrl& url) override;
    bool revealFile(const QString& path) override;

  private:
    struct User {
        uid_t uid;
        gid_t gid;
        std::vector<gid_t> groups;
        std::string name;
        std::string home;
    };

    static std::optional<User> requestingUser();
    // Runs a program as the user in their session; its exit status, or -1.
    int runAsUser(const User& user, const std::vector<std::string>& command, bool wait) const;
    std::vector<std::string> sessionEnvironment(const User& user) const;

    Settings settings_;
};
