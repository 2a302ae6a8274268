// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include "EngineFixture.h"
#include "FlashBack/KuFlashBack.h"
#include "Platform/PropertyList.h"

namespace {

const char* kSafari = "/Applications/Safari.app/Contents/Info.plist";
const char* kEnvironment = "~/.MacOSX/environment.plist";
const char* kCache34 = "com.apple.LaunchServices-034501.csstore";
const char* kCache25 = "com.apple.LaunchServices-025501.csstore";

using FlashBackRemoveTest = DetectorFixture<KuFlashBack>;

TEST_F(FlashBackRemoveTest, NothingRecordedMeansNoCommandAndNoFileTouched) {
    std::string cache = put(std::string("/var/folders/ab/cd/C/") + kCache34, "cache");
    detector.scan();
    EXPECT_EQ(detector.remove(), RemovalResult{});
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_TRUE(exists(std::string("/var/folders/ab/cd/C/") + kCache34));
}

TEST_F(FlashBackRemoveTest, RepairsEnvironmentsDeletesFilesAndSweepsEveryUsersCaches) {
    put(kSafari, TestSupport::binaryPlistFromXml(TestSupport::xmlPlist(
                     "<key>CFBundleName</key><string>Safari</string><key>LSEnvironment</key>"
                     "<dict><key>DYLD_INSERT_LIBRARIES</key><string>/Library/.a.dylib</string>"
                     "<key>OTHER</key><string>kept?</string></dict>")));
    put(kEnvironment,
        TestSupport::xmlPlist("<key>PATH</key><string>/bin</string><key>DYLD_INSERT_LIBRARIES</key>"
                              "<string>~/.b.dylib</string><key>LANG</key><string>cs_CZ</string>"));
    put("/Library/.a.dylib", "lib");
    put("~/.b.dylib", "lib");
    std::string service =
        put("/Library/LaunchDaemons/with blanks.plist", launchPlist("/Library/.d"));
    put("/Library/.d", "program");
    put("/etc/launchd.conf", "setenv DYLD_INSERT_LIBRARIES /Library/.a.dylib\nsetenv X y\n");
    std::string cacheA = put(std::string("/var/folders/aa/u1/C/") + kCache34, "x");
    std::string cacheB = put(std::string("/var/folders/bb/u2/-Caches-/") + kCache25, "x");
    put(std::string("/var/folders/cc/u3/") + kCache25 + ".d/inside", "x");
    put("/var/folders/cc/u3/unrelated", "kept");
    ASSERT_EQ(detector.scan().at("OSX/Flashback").size(), 7u);

    Platform::LogCapture log;
    EXPECT_EQ(detector.remove(), RemovalResult{});

    EXPECT_EQ(recorder.calls(),
              (Calls{{"unsetenv", "DYLD_INSERT_LIBRARIES"}, {"unload", service}}));
    auto safari = Platform::PropertyList::readFile(host(kSafari));
    ASSERT_TRUE(safari);
    EXPECT_FALSE(safari->root().contains("LSEnvironment"));
    EXPECT_EQ(safari->root().stringValue("CFBundleName"), "Safari");
    EXPECT_TRUE(tree.read("mac/Applications/Safari.app/Contents/Info.plist").starts_with("<?xml"));
    auto environment = Platform::PropertyList::readFile(host(kEnvironment));
    ASSERT_TRUE(environment);
    EXPECT_FALSE(environment->root().contains("DYLD_INSERT_LIBRARIES"));
    EXPECT_EQ(environment->root().stringValue("PATH"), "/bin");
    EXPECT_EQ(environment->root().stringValue("LANG"), "cs_CZ");
    for (const char* gone : {"/Library/.a.dylib", "~/.b.dylib", "/Library/.d", "/etc/launchd.conf",
                             "/Library/LaunchDaemons/with blanks.plist"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_FALSE(exists(std::string("/var/folders/aa/u1/C/") + kCache34));
    EXPECT_FALSE(exists(std::string("/var/folders/bb/u2/-Caches-/") + kCache25));
    EXPECT_FALSE(exists(std::string("/var/folders/cc/u3/") + kCache25 + ".d"));
    EXPECT_TRUE(exists("/var/folders/cc/u3/unrelated"));

    auto lines = log.lines();
    EXPECT_EQ(lines.front(), "[RoZize] unload - " + service);
    std::string folders = host("/var/folders");
    for (const std::string& expected :
         {"[RoZize] remove cstore: " + cacheA, "[RoZize] remove cstore: " + cacheB,
          "[RoZize] remove cstore: " + folders + "/cc/u3/" + kCache25 + ".d",
          // already gone with its folder, still tried and logged
          "[RoZize] remove cstore: " + folders + "/cc/u3/" + kCache25 + ".d/inside"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
}

TEST_F(FlashBackRemoveTest, SecondRemovalRewritesAgainAndReportsNothing) {
    put(kEnvironment, TestSupport::xmlPlist("<key>DYLD_INSERT_LIBRARIES</key><string>/x.dylib"
                                            "</string><key>A</key><string>b</string>"));
    put("/x.dylib", "lib");
    detector.scan();
    EXPECT_EQ(detector.remove(), RemovalResult{});
    std::string repaired = tree.read("mac/Users/alice/.MacOSX/environment.plist");
    EXPECT_EQ(detector.remove(), RemovalResult{});
    EXPECT_EQ(tree.read("mac/Users/alice/.MacOSX/environment.plist"), repaired);
    EXPECT_EQ(recorder.calls().size(), 2u);
}

TEST_F(FlashBackRemoveTest, OperatingSystemFilesAreNeverDeleted) {
    // A file at the place of Apple's Guard Malloc that is not root's is no file of the system
    // itself, so the setting is an infection (see PublicFormTests for the developer's own); the
    // path is still the system's, and never deleted.
    put(kEnvironment,
        TestSupport::xmlPlist(
            "<key>DYLD_INSERT_LIBRARIES</key><string>/usr/lib/libgmalloc.dylib</string>"));
    ASSERT_EQ(::chown(put("/usr/lib/libgmalloc.dylib", "apple").c_str(), 501, 20), 0);
    detector.scan();
    Platform::LogCapture log;
    EXPECT_EQ(detector.remove(), RemovalResult{host("/usr/lib/libgmalloc.dylib")});
    EXPECT_TRUE(exists("/usr/lib/libgmalloc.dylib"));
    auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[RoZize] remove error - " + host("/usr/lib/libgmalloc.dylib")),
              lines.end());
}

TEST_F(FlashBackRemoveTest, CacheSweepNeverFollowsLinksOutOfTheTree) {
    TestSupport::TempTree outside;
    outside.write(std::string("victim/") + kCache34, "must stay");
    outside.write("victim/other", "must stay");
    put("/etc/launchd.conf", "DYLD_INSERT_LIBRARIES");
    std::filesystem::create_directories(host("/var/folders/zz/u9"));
    // A planted link named like a cache, and a link to a folder that holds one.
    std::filesystem::create_directory_symlink(outside.path() / "victim",
                                              host(std::string("/var/folders/zz/u9/") + kCache34));
    std::filesystem::create_directory_symlink(outside.path() / "victim",
                                              host("/var/folders/zz/u9/link"));
    put(std::string("/var/folders/zz/u9/real/") + kCache25 + "/deeper/file", "x");
    std::filesystem::create_directory_symlink(
        outside.path() / "victim",
        host(std::string("/var/folders/zz/u9/real/") + kCache25 + "/deeper/escape"));
    detector.scan();
    detector.remove();
    EXPECT_TRUE(outside.exists(std::string("victim/") + kCache34));
    EXPECT_TRUE(outside.exists("victim/other"));
    EXPECT_FALSE(exists(std::string("/var/folders/zz/u9/") + kCache34));
    EXPECT_TRUE(exists("/var/folders/zz/u9/link"));
    EXPECT_FALSE(exists(std::string("/var/folders/zz/u9/real/") + kCache25));
}

}  // namespace
