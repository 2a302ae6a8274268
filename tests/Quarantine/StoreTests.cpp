// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A store is trusted only when root made it: every folder from / to it, its entries, manifests and
// copies. Anything another user could have put or changed there is refused, naming the folder.
#include "QuarantineFixture.h"

namespace QuarantineTest {
namespace {

class StoreTest : public QuarantineFixture {
  protected:
    std::string refusalOf(const std::string& folder, bool create = true) const {
        auto opened = Quarantine::Store::open(folder, create);
        if (!std::holds_alternative<Problem>(opened)) return "opened";
        return Platform::englishText(std::get<Problem>(opened));
    }
};

TEST_F(StoreTest, AStoreIsMadeForRootAloneAndAMissingOneIsEmpty) {
    const std::string folder = tree / "a/b/store";
    auto missing = Quarantine::Store::open(folder, false);
    ASSERT_TRUE(std::holds_alternative<Quarantine::Store>(missing));
    EXPECT_FALSE(std::get<Quarantine::Store>(missing).exists());
    EXPECT_FALSE(exists(folder));

    auto created = Quarantine::Store::open(folder, true);
    ASSERT_TRUE(std::holds_alternative<Quarantine::Store>(created));
    EXPECT_TRUE(std::get<Quarantine::Store>(created).exists());
    for (const std::string& made : {tree / "a", tree / "a/b", folder}) {
        EXPECT_EQ(statOf(made).st_mode & 07777, 0700u) << made;
        EXPECT_EQ(statOf(made).st_uid, 0u) << made;
    }
}

TEST_F(StoreTest, EveryFolderOnTheWayMustBeRootsAloneAndIsNamedWhenItIsNot) {
    const std::string users = tree.mkdir("users");
    ASSERT_EQ(::chown(users.c_str(), 501, 20), 0);
    EXPECT_EQ(refusalOf(users + "/store"),
              "the quarantine store is refused: " + users + " belongs to user 501, not to root");

    const std::string shared = tree.mkdir("shared");
    ::chmod(shared.c_str(), 0775);
    EXPECT_EQ(refusalOf(shared + "/store"),
              "the quarantine store is refused: others may write to " + shared);

    // Root's folder that anyone may add to, as /tmp, is fine on the way: nobody else can take or
    // swap what root put in it. Not so when it belongs to someone else, or is the store itself.
    const std::string sticky = tree.mkdir("sticky");
    ::chmod(sticky.c_str(), 01777);
    EXPECT_EQ(refusalOf(sticky + "/store"), "opened");
    EXPECT_EQ(refusalOf(sticky), "the quarantine store is refused: others may write to " + sticky);
    const std::string theirSticky = tree.mkdir("theirs");
    ::chmod(theirSticky.c_str(), 01777);
    ASSERT_EQ(::chown(theirSticky.c_str(), 501, 20), 0);
    EXPECT_EQ(refusalOf(theirSticky + "/store"), "the quarantine store is refused: " + theirSticky +
                                                     " belongs to user 501, not to root");
    EXPECT_FALSE(exists(theirSticky + "/store"));
}

TEST_F(StoreTest, OnlyRootsLinksAreFollowedOnTheWayAndTheStoreIsNoLink) {
    const std::string real = tree.mkdir("real");
    const std::string rootsLink = tree / "roots";
    fs::create_symlink(real, rootsLink);
    EXPECT_EQ(refusalOf(rootsLink + "/store"), "opened");
    EXPECT_TRUE(fs::is_directory(real + "/store"));

    const std::string usersLink = tree / "users";
    fs::create_symlink(real, usersLink);
    ASSERT_EQ(::lchown(usersLink.c_str(), 501, 20), 0);
    EXPECT_EQ(refusalOf(usersLink + "/store"),
              "the quarantine store is refused: " + usersLink + " is a link");
    EXPECT_EQ(refusalOf(rootsLink, false),
              "the quarantine store is refused: " + rootsLink + " is a link");
    EXPECT_EQ(refusalOf("relative/store"),
              "the quarantine store relative/store is refused: it is not an absolute path");
}

TEST_F(StoreTest, AnEntryOrManifestRootDidNotMakeIsNeverRead) {
    const std::string id = "20261216T144102Z-3fa9c1";
    const std::string folder = forgeEntry(id, "{}\n");
    const std::string manifest = folder + "/" + Quarantine::Store::kManifestName;
    auto loadWords = [&] {
        auto loaded = openStore(false).load(id);
        if (!std::holds_alternative<Problem>(loaded)) return std::string("read");
        return Platform::englishText(std::get<Problem>(loaded));
    };
    ::chmod(manifest.c_str(), 0622);
    EXPECT_EQ(loadWords(),
              "the manifest of " + id + " is refused: its manifest was not made by root");
    ::chmod(manifest.c_str(), 0600);
    ASSERT_EQ(::chown(manifest.c_str(), 501, 20), 0);
    EXPECT_EQ(loadWords(),
              "the manifest of " + id + " is refused: its manifest was not made by root");
    ASSERT_EQ(::chown(folder.c_str(), 501, 20), 0);
    EXPECT_EQ(loadWords(),
              "the manifest of " + id + " is refused: its folder was not made by root");
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    fs::remove(manifest);
    fs::create_symlink("/etc/passwd", manifest);
    EXPECT_EQ(loadWords(), "cannot read entry " + id + ": Too many levels of symbolic links");

    EXPECT_EQ(Platform::englishText(std::get<Problem>(openStore(false).load("../" + id))),
              "no entry ../" + id + " in " + storeFolder);
}

// The bound is held when the manifest grows, so what was written can always be read back.
TEST_F(StoreTest, AManifestIsNeverWrittenPastItsBound) {
    Quarantine::Store store = openStore();
    Quarantine::Entry header;
    header.id = "20261216T144102Z-3fa9c1";
    header.root = {root, "", 0, 0};
    auto created = store.createEntry(header);
    ASSERT_TRUE(std::holds_alternative<Quarantine::EntryFiles>(created));
    auto& files = std::get<Quarantine::EntryFiles>(created);
    const std::string before = manifestOf(header.id);
    EXPECT_EQ(files.manifestBytes, before.size());
    files.manifestBytes = Quarantine::Manifest::kMaxBytes - 10;
    auto problem = Quarantine::Store::append(files, std::string(11, '\n'));
    ASSERT_TRUE(problem);
    EXPECT_EQ(Platform::englishText(*problem), "the entry's manifest would grow past 64 MiB");
    EXPECT_EQ(manifestOf(header.id), before);
}

TEST_F(StoreTest, ListingSaysWhichEntriesCannotBeReadAndNeverCallsThemNone) {
    forgeEntry("20261216T144102Z-000001", std::string(1000, '['));
    forgeEntry("20261216T144102Z-000002", "{\"version\": 1}\n");
    const Quarantine::EntryList listed = Quarantine::list(openStore(false));
    EXPECT_TRUE(listed.entries.empty());
    EXPECT_FALSE(listed.empty());
    ASSERT_EQ(listed.unreadable.size(), 2u);
    EXPECT_EQ(listed.unreadable[0].id, "20261216T144102Z-000002");
    EXPECT_EQ(Platform::englishText(listed.unreadable[0].reason),
              "the manifest of 20261216T144102Z-000002 is refused: it is of an unknown version");
}

}  // namespace
}  // namespace QuarantineTest
