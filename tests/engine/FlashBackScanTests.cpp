// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/stat.h>

#include <algorithm>

#include "EngineFixture.h"
#include "FlashBack/KuFlashBack.h"

namespace {

const char* kSafari = "/Applications/Safari.app/Contents/Info.plist";
const char* kFirefox = "/Applications/Firefox.app/Contents/Info.plist";
const char* kChrome = "/Applications/Google Chrome.app/Contents/Info.plist";
const char* kEnvironment = "~/.MacOSX/environment.plist";

std::string injecting(const std::string& library) {
    return "<key>DYLD_INSERT_LIBRARIES</key><string>" + library + "</string>";
}
std::string browserInjecting(const std::string& library) {
    return TestSupport::xmlPlist(
        "<key>CFBundleName</key><string>Browser</string>"
        "<key>LSEnvironment</key><dict>" +
        injecting(library) + "</dict>");
}

class FlashBackScanTest : public DetectorFixture<KuFlashBack> {
  protected:
    ScanResult scan() { return detector.scan(); }
    Paths flashbackPaths() {
        auto result = detector.scan();
        return result.count("OSX/Flashback") ? result.at("OSX/Flashback") : Paths{};
    }
};

struct EnvironmentCase {
    const char* name;
    const char* plistPath;
    std::string content;
    bool found;
};

class EnvironmentTable : public FlashBackScanTest,
                         public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(EnvironmentTable, FindsTheInjectedLibraryOnlyWhereTheEnvironmentLies) {
    const auto& c = GetParam();
    put(c.plistPath, c.content);
    Paths expected;
    if (c.found) expected = {host(c.plistPath), host("/Users/Shared/.lib.dylib")};
    EXPECT_EQ(flashbackPaths(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, EnvironmentTable,
    ::testing::Values(
        EnvironmentCase{"BrowserLSEnvironment", kChrome,
                        browserInjecting("/Users/Shared/.lib.dylib"), true},
        EnvironmentCase{"BrowserWithoutLSEnvironment", kSafari,
                        TestSupport::xmlPlist("<key>CFBundleName</key><string>S</string>"), false},
        EnvironmentCase{"BrowserLSEnvironmentWithoutVariable", kSafari,
                        TestSupport::xmlPlist("<key>LSEnvironment</key><dict><key>A</key>"
                                              "<string>b</string></dict>"),
                        false},
        EnvironmentCase{"BrowserVariableAtRootIsNoFinding", kFirefox,
                        TestSupport::xmlPlist(injecting("/Users/Shared/.lib.dylib")), false},
        EnvironmentCase{"BrowserLSEnvironmentOfWrongKind", kSafari,
                        TestSupport::xmlPlist("<key>LSEnvironment</key><string>x</string>"), false},
        EnvironmentCase{"BrowserVariableOfWrongKind", kSafari,
                        TestSupport::xmlPlist("<key>LSEnvironment</key><dict><key>"
                                              "DYLD_INSERT_LIBRARIES</key><true/></dict>"),
                        false},
        EnvironmentCase{"EnvironmentPlistAtRoot", kEnvironment,
                        TestSupport::xmlPlist(injecting("/Users/Shared/.lib.dylib")), true},
        EnvironmentCase{"EnvironmentPlistBinary", kEnvironment,
                        TestSupport::binaryPlistFromXml(
                            TestSupport::xmlPlist(injecting("/Users/Shared/.lib.dylib"))),
                        true},
        EnvironmentCase{"EnvironmentPlistOldTextForm", kEnvironment,
                        "{\n    PATH = \"/usr/bin:/bin\";\n    DYLD_INSERT_LIBRARIES = "
                        "\"/Users/Shared/.lib.dylib\";\n}\n",
                        true},
        EnvironmentCase{"EnvironmentPlistOnlyInsideLSEnvironment", kEnvironment,
                        browserInjecting("/Users/Shared/.lib.dylib"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashBackScanTest, TildeValueIsLoggedAsStoredAndRecordedExpanded) {
    put(kEnvironment, TestSupport::xmlPlist(injecting("~/Library/.x.dylib")));
    Platform::LogCapture log;
    EXPECT_EQ(flashbackPaths(), (Paths{host(kEnvironment), home + "/Library/.x.dylib"}));
    EXPECT_EQ(log.lines(),
              Paths{"[RoZize] detect " + host(kEnvironment) + " - ~/Library/.x.dylib"});
}

TEST_F(FlashBackScanTest, OneLibraryInTwoBrowsersIsListedOnce) {
    put(kSafari, browserInjecting("/Library/.same.dylib"));
    put(kChrome, browserInjecting("/Library/.same.dylib"));
    EXPECT_EQ(flashbackPaths(),
              (Paths{host(kSafari), host(kChrome), host("/Library/.same.dylib")}));
}

TEST_F(FlashBackScanTest, ServicesStartingHiddenProgramsAreFoundInAllThreeFolders) {
    put("~/Library/LaunchAgents/user.plist", launchPlist("/Users/alice/.hidden"));
    put("/Library/LaunchAgents/visible.plist", launchPlist("/usr/bin/visible"));
    put("/Library/LaunchAgents/hiddenfolder.plist", launchPlist("/tmp/.folder/program"));
    put("/Library/LaunchAgents/empty.plist", launchPlist(""));
    put("/Library/LaunchAgents/args.plist", launchPlistWithArguments("/var/.agent"));
    put("/Library/LaunchAgents/sub/nested.plist", launchPlist("/.never-entered"));
    put("/Library/LaunchDaemons/daemon.plist", launchPlist("/Library/.daemon"));
    Platform::LogCapture log;
    Paths paths = flashbackPaths();

    Paths expected = {host("/Users/alice/.hidden"),
                      host("/var/.agent"),
                      host("/Library/.daemon"),
                      host("~/Library/LaunchAgents/user.plist"),
                      host("/Library/LaunchAgents/args.plist"),
                      host("/Library/LaunchDaemons/daemon.plist")};
    EXPECT_EQ(paths, expected);
    auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[RoZize] detect args.plist - /var/.agent"),
              lines.end());
}

TEST_F(FlashBackScanTest, LaunchdConfIsAFindingEvenInACommentButNotWhenNotUtf8) {
    put("/etc/launchd.conf", "# setenv DYLD_INSERT_LIBRARIES /x\n");
    Platform::LogCapture log;
    EXPECT_EQ(scan(), (ScanResult{{"OSX/Flashback", {host("/etc/launchd.conf")}}}));
    EXPECT_EQ(log.lines(), Paths{"[RoZize] detect conf file - " + host("/etc/launchd.conf")});

    put("/etc/launchd.conf", "setenv DYLD_INSERT_LIBRARIES /x \xff\n");
    EXPECT_EQ(scan(), ScanResult{});
}

TEST_F(FlashBackScanTest, ListOrderIsPlistsThenBinariesThenServices) {
    put(kSafari, browserInjecting("/Library/.lib.dylib"));
    put("~/Library/LaunchAgents/agent.plist", launchPlist("/Library/.program"));
    put("/etc/launchd.conf", "setenv DYLD_INSERT_LIBRARIES /Library/.lib.dylib\n");
    EXPECT_EQ(flashbackPaths(),
              (Paths{host(kSafari), host("/Library/.lib.dylib"), host("/Library/.program"),
                     host("/etc/launchd.conf"), host("~/Library/LaunchAgents/agent.plist")}));
}

TEST_F(FlashBackScanTest, NothingFoundGivesNoThreatNameAtAll) {
    put(kSafari, TestSupport::xmlPlist("<key>CFBundleName</key><string>Safari</string>"));
    put("/Library/LaunchDaemons/ok.plist", launchPlist("/usr/sbin/sshd"));
    EXPECT_EQ(scan(), ScanResult{});
}

TEST_F(FlashBackScanTest, HostileFilesInServiceFoldersNeitherHangNorStopTheScan) {
    std::string agents = host("/Library/LaunchAgents");
    std::filesystem::create_directories(agents);
    ASSERT_EQ(::mkfifo((agents + "/pipe.plist").c_str(), 0644), 0);
    std::string deep = "<plist><array>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    put("/Library/LaunchAgents/deep.plist", deep);
    put("/Library/LaunchAgents/real.plist", launchPlist("/Library/.x"));
    EXPECT_EQ(flashbackPaths(),
              (Paths{host("/Library/.x"), host("/Library/LaunchAgents/real.plist")}));
}

}  // namespace
