// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Real property lists of public open-source projects (see benign/SOURCES.md).
struct CorpusFile {
    std::string name;
    std::string content;
};

std::vector<CorpusFile> launchdLists() {
    std::vector<CorpusFile> lists;
    for (const auto& entry : fs::directory_iterator(DEZI_BENIGN_CORPUS)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".plist" || name == "Info.plist") continue;
        std::ostringstream bytes;
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        lists.push_back({name, bytes.str()});
    }
    return lists;
}

std::string corpusInfoPlist() {
    std::ostringstream bytes;
    bytes << std::ifstream(fs::path(DEZI_BENIGN_CORPUS) / "Info.plist", std::ios::binary).rdbuf();
    return bytes.str();
}

constexpr const char* kPlaces[] = {"~/Library/LaunchAgents", "/Library/LaunchAgents",
                                   "/Library/LaunchDaemons"};

using BenignCorpusTest = EngineFixture;

TEST_F(BenignCorpusTest, NothingIsFoundInRealListsWhereverTheyLie) {
    const std::vector<CorpusFile> lists = launchdLists();
    ASSERT_FALSE(lists.empty()) << DEZI_BENIGN_CORPUS;
    for (const auto& list : lists) {
        for (const char* place : kPlaces) {
            put(std::string(place) + "/" + list.name, list.content);
            put(std::string(place) + "/binary-" + list.name,
                TestSupport::binaryPlistFromXml(list.content));
        }
    }
    for (const char* bundle : {"/Applications/Safari.app/Contents/Info.plist",
                               "/Applications/Firefox.app/Contents/Info.plist",
                               "/Applications/Google Chrome.app/Contents/Info.plist",
                               "/Applications/Opera.app/Contents/Info.plist",
                               "/Applications/Utilities/Terminal.app/Contents/Info.plist",
                               "~/Applications/Firefox.app/Contents/Info.plist",
                               "~/Applications/Tool.app/Contents/Info.plist"}) {
        put(bundle, corpusInfoPlist());
    }
    auto zavure = coordinator();
    EXPECT_EQ(zavure->scan(), ScanResult{});
    EXPECT_EQ(zavure->suspects(), std::vector<SuspectList>{});
    EXPECT_EQ(zavure->unexamined(), std::vector<PathProblem>{});
}

TEST_F(BenignCorpusTest, RealListsUnderATrojansNameAreSuspectsAndStay) {
    const std::vector<std::string> trojanNames = {
        "www.google.com.tstart.plist", "com.apple.DockActions.plist", "com.apple.PubSabAgent.plist",
        "com.apple.FolderActionsxl.plist", "com.apple.AudioService.plist"};
    for (const auto& list : launchdLists()) {
        SCOPED_TRACE(list.name);
        for (const char* place : kPlaces) {
            for (const auto& name : trojanNames) put(std::string(place) + "/" + name, list.content);
        }
        const auto before = treeListing(root);
        auto zavure = coordinator();
        EXPECT_EQ(zavure->scan(), ScanResult{});
        EXPECT_EQ(zavure->suspects().size(), std::size(kPlaces) * trojanNames.size());
        EXPECT_EQ(zavure->remove(), RemovalResult{});
        EXPECT_EQ(treeListing(root), before);
    }
}

}  // namespace
