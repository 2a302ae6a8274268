// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <filesystem>

#include "KuTrojanItem.h"
#include "TempTree.h"

namespace {

TEST(KuTrojanItemTest, SizeIsTheEntrysOwnAndZeroWhenItCannotBeRead) {
    TestSupport::TempTree tree;
    std::string file = tree.write("Library/big.dylib", std::string(5000, 'x'));
    std::string link = tree / "Library/link.dylib";
    std::filesystem::create_symlink(file, link);
    std::string dangling = tree / "Library/dangling";
    std::filesystem::create_symlink(tree / "nowhere", dangling);

    struct Case {
        std::string path;
        std::string name;
        std::uint64_t size;
    };
    for (const auto& c : {Case{file, "big.dylib", 5000},
                          Case{link, "link.dylib", file.size()},  // the link, not its target
                          Case{dangling, "dangling", (tree / "nowhere").size()},
                          Case{tree / "gone/file", "file", 0}, Case{"/", "", 0}}) {
        SCOPED_TRACE(c.path);
        KuTrojanItem item(c.path);
        EXPECT_EQ(item.filePath(), c.path);
        EXPECT_EQ(item.fileName().toStdString(), c.name);
        if (c.path != "/") {
            EXPECT_EQ(item.fileSize(), c.size);
        }
        EXPECT_FALSE(item.fileIcon().isNull());
    }
}

TEST(KuTrojanItemTest, PathBytesThatAreNotUtf8SurviveForTheFileSystem) {
    TestSupport::TempTree tree;
    std::string odd = tree.write("caf\xe9.plist", "abc");
    KuTrojanItem item(odd);
    EXPECT_EQ(item.filePath(), odd);
    EXPECT_EQ(item.fileSize(), 3u);
}

}  // namespace
