// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The Mac whose files are scanned: a root folder and a home folder. The engine never uses a bare
// absolute path; it asks the target to turn the paths the Mac would see into host paths.
class TargetVolume {
  public:
    TargetVolume(std::string root, std::string home);

    // The running system: root "/" and the home folder of the user who asked for the scan (under
    // pkexec or sudo the account of PKEXEC_UID or SUDO_UID, else $HOME, else the password file).
    static TargetVolume runningSystem();
    static std::string homeOfRequestingUser();

    const std::string& root() const { return root_; }
    const std::string& home() const { return home_; }
    bool isRunningSystem() const { return root_ == "/"; }

    // "~" and "~/..." become the home folder; "~name/..." that account's home; an absolute path
    // becomes root + path. With root "/" absolute paths come back unchanged.
    std::string expandTilde(std::string_view path) const;
    std::string hostPath(std::string_view macPath) const;

    // Whether a host path names a file of the operating system itself on this target: below
    // /System, /usr (but not /usr/local), /bin or /sbin, judged on the path as written and on the
    // folder it resolves to.
    bool isOperatingSystemFile(const std::string& hostPath) const;

  private:
    std::string macPathOf(std::string_view hostPath) const;

    std::string root_;
    std::string home_;
};

}  // namespace Platform
