// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Platform/FileManager.h"
#include "Platform/Utf8.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;
using Platform::FileManager;
using TestSupport::TempTree;

TEST(FileManagerRemove, FolderGoesWithEverythingButLinksAreRemovedNotFollowed) {
    TempTree tree;
    TempTree outside;
    outside.write("keep/file", "outside");
    tree.write("victim/a/b/c/file", "x");
    fs::create_directory_symlink(outside.path() / "keep", tree / "victim/a/to-outside");
    fs::create_symlink(outside.path() / "keep/file", tree / "victim/a/b/file-link");
    fs::create_symlink("/nonexistent/dangling", tree / "victim/a/b/c/dangling");

    EXPECT_EQ(FileManager::removeItem(tree / "victim"), std::nullopt);
    EXPECT_FALSE(tree.exists("victim"));
    EXPECT_EQ(outside.read("keep/file"), "outside");
}

TEST(FileManagerRemove, ALinkItselfIsRemovedAndWhatItNamesStays) {
    TempTree tree;
    TempTree outside;
    outside.write("folder/file", "outside");
    fs::create_directory_symlink(outside.path() / "folder", tree / "link");
    EXPECT_EQ(FileManager::removeItem(tree / "link"), std::nullopt);
    EXPECT_FALSE(tree.exists("link"));
    EXPECT_TRUE(outside.exists("folder/file"));
}

TEST(FileManagerRemove, ErrorsCarryTheirCode) {
    TempTree tree;
    tree.write("file", "x");
    auto missing = FileManager::removeItem(tree / "nothing-here");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, Platform::kFileNoSuchFile);
    auto missingFolder = FileManager::removeItem(tree / "no-folder/file");
    ASSERT_TRUE(missingFolder);
    EXPECT_EQ(missingFolder->code, Platform::kFileNoSuchFile);
    auto dotDot = FileManager::removeItem(tree / "file/..");
    ASSERT_TRUE(dotDot);
    EXPECT_NE(dotDot->code, Platform::kFileNoSuchFile);
    EXPECT_TRUE(tree.exists("file"));
}

TEST(FileManagerRemove, PathsResolvingOutsideTheConfinedTreeAreRefused) {
    TempTree tree;
    TempTree outside;
    outside.write("victim", "outside");
    tree.mkdir("volume");
    fs::create_directory_symlink(outside.path(), tree / "volume/Library");
    auto refused =
        FileManager::removeItem(tree / "volume/Library/victim", {tree / "volume", std::nullopt});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, Platform::kFileWriteNoPermission);
    EXPECT_TRUE(outside.exists("victim"));
    EXPECT_EQ(FileManager::removeItem(tree / "volume/Library", {tree / "volume", std::nullopt}),
              std::nullopt);
}

TEST(FileManagerRead, OnlyRegularFilesWithinTheLimitAreRead) {
    TempTree tree;
    tree.write("small", "abc");
    tree.write("big", std::string(2000, 'x'));
    tree.mkdir("folder");
    ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(FileManager::readRegularFile(tree / "small", 1000), "abc");
    EXPECT_EQ(FileManager::readRegularFile(tree / "big", 1000), std::nullopt);
    EXPECT_EQ(FileManager::readRegularFile(tree / "folder", 1000), std::nullopt);
    EXPECT_EQ(FileManager::readRegularFile(tree / "pipe", 1000), std::nullopt);
    EXPECT_EQ(FileManager::readRegularFile(tree / "missing", 1000), std::nullopt);
}

TEST(FileManagerWalk, ListsEveryDepthWithoutEnteringLinkedFolders) {
    TempTree tree;
    TempTree outside;
    outside.write("secret/inside", "x");
    tree.write("a/b/c", "x");
    tree.write("d", "x");
    fs::create_directory_symlink(outside.path() / "secret", tree / "a/link");
    std::vector<std::string> seen;
    EXPECT_TRUE(FileManager::forEachSubpath(
        tree.path(), [&](const std::string& path) { seen.push_back(path); }));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a/b", "a/b/c", "a/link", "d"}));
    EXPECT_FALSE(FileManager::forEachSubpath(tree / "missing", [](const std::string&) {}));
}

TEST(Utf8, ValidityFollowsTheEncodingRules) {
    EXPECT_TRUE(Platform::isValidUtf8("plain"));
    EXPECT_TRUE(Platform::isValidUtf8("\xc5\xbe\xc3\xa1\xf0\x9f\x90\x8d"));
    for (const char* bad : {"\xff", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xc5", "a\x80"}) {
        EXPECT_FALSE(Platform::isValidUtf8(bad)) << bad;
    }
}

}  // namespace
