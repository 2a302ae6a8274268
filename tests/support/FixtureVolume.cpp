// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FixtureVolume.h"

#include <filesystem>

namespace TestSupport {
namespace {

std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string plistString(const std::string& key, const std::string& value) {
    return "<key>" + xmlEscaped(key) + "</key><string>" + xmlEscaped(value) + "</string>\n";
}

FixtureVolume::FixtureVolume() : root_(tree_.mkdir("mac")) {}

std::string FixtureVolume::home(const std::string& user) const {
    return tree_.mkdir("mac/Users/" + user);
}

std::string FixtureVolume::host(const std::string& macPath) const {
    if (macPath.starts_with('~')) {
        std::size_t slash = macPath.find('/');
        return home(macPath.substr(1, slash - 1)) + macPath.substr(slash);
    }
    return root_ + macPath;
}

std::string FixtureVolume::write(const std::string& macPath, const std::string& content) const {
    std::string path = host(macPath);
    return tree_.write(std::filesystem::path(path).lexically_relative(tree_.path()).string(),
                       content);
}

bool FixtureVolume::exists(const std::string& macPath) const {
    std::error_code ignored;
    return std::filesystem::symlink_status(host(macPath), ignored).type() !=
           std::filesystem::file_type::not_found;
}

void FixtureVolume::addOlyxA(const std::string& user) const {
    const std::string program = "/Library/Application Support/google/startp";
    write(
        "~" + user + "/Library/LaunchAgents/www.google.com.tstart.plist",
        xmlPlist(plistString("Label", "www.google.com.tstart") + plistString("Program", program)));
    write(program, "olyx");
}

void FixtureVolume::addSafariInjection(const std::string& library) const {
    write("/Applications/Safari.app/Contents/Info.plist",
          xmlPlist(plistString("CFBundleName", "Safari") + "<key>LSEnvironment</key><dict>\n" +
                   plistString("DYLD_INSERT_LIBRARIES", library) + "</dict>\n"));
    write(library, "injected library");
}

void FixtureVolume::addEnvironmentInjection(const std::string& user,
                                            const std::string& library) const {
    write("~" + user + "/.MacOSX/environment.plist",
          xmlPlist(plistString("DYLD_INSERT_LIBRARIES", library) + plistString("LANG", "en_GB")));
    write(library, "injected library");
}

void FixtureVolume::addHiddenService(const std::string& plistMacPath,
                                     const std::string& program) const {
    write(plistMacPath,
          xmlPlist(plistString("Label", "com.java.update") + plistString("Program", program)));
    write(program, "hidden program");
}

void FixtureVolume::addLaunchdConf() const {
    write("/etc/launchd.conf", "setenv DYLD_INSERT_LIBRARIES x\n");
}

void FixtureVolume::addLaunchServicesCache() const {
    write("/var/folders/ab/xyz/C/com.apple.LaunchServices-034501.csstore", "cache");
}

}  // namespace TestSupport
