// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "PlistText.h"
#include "TempTree.h"

namespace TestSupport {

// A Mac volume in a temporary folder, filled with the files that each threat leaves behind. Paths
// given "as the Mac sees them" start with "/" (the volume's root) or "~user/" (a home folder).
class FixtureVolume {
  public:
    FixtureVolume();

    const std::string& root() const { return root_; }
    // ROOT/Users/NAME, created on first use.
    std::string home(const std::string& user) const;
    // The host path of a path as the Mac sees it.
    std::string host(const std::string& macPath) const;
    std::string write(const std::string& macPath, const std::string& content) const;
    // Whether anything, a link included, is at a path as the Mac sees it.
    bool exists(const std::string& macPath) const;

    // OSX/Olyx.A: the user's launch agent and the program it starts.
    void addOlyxA(const std::string& user) const;
    // Flashback in Safari: LSEnvironment injects `library` (a Mac path; the file is written too).
    void addSafariInjection(const std::string& library = "/Users/Shared/lib.dylib") const;
    // Flashback in the user's environment property list.
    void addEnvironmentInjection(const std::string& user, const std::string& library) const;
    // Flashback as a launch agent or daemon (a property list written at `plistMacPath`) that starts
    // a hidden program given as the Mac sees it; the program file is written too.
    void addHiddenService(const std::string& plistMacPath, const std::string& program) const;
    void addLaunchdConf() const;
    void addLaunchServicesCache() const;

    const TestSupport::TempTree& tree() const { return tree_; }

  private:
    TestSupport::TempTree tree_;
    std::string root_;
};

// A property list in Apple's XML form around the given dictionary body.

// "<key>KEY</key><string>VALUE</string>" with the XML characters of both escaped.
std::string plistString(const std::string& key, const std::string& value);

}  // namespace TestSupport
