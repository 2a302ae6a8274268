// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <map>

#include "EngineFixture.h"

namespace {

using TestSupport::xmlPlist;

// The listing without the given paths and everything below them.
std::map<std::string, std::string> without(std::map<std::string, std::string> listing,
                                           const std::vector<std::string>& removed) {
    std::erase_if(listing, [&](const auto& entry) {
        for (const auto& path : removed) {
            if (entry.first == path || entry.first.starts_with(path + "/")) return true;
        }
        return false;
    });
    return listing;
}

const char* kHomeTstart = "~/Library/LaunchAgents/www.google.com.tstart.plist";
const char* kSystemTstart = "/Library/LaunchAgents/www.google.com.tstart.plist";
const char* kHomeStartp = "~/Library/Application Support/google/startp";
const char* kSystemStartp = "/Library/Application Support/google/startp";
const char* kSystemFolderActions = "/Library/LaunchAgents/com.apple.FolderActionsxl.plist";
const char* kLaunched = "/Library/launched";
const char* kPreferencesDylib = "~/Library/Preferences/Preferences.dylib";

class VariantFixture : public EngineFixture {
  protected:
    // Files that belong to no threat, beside each place a variant uses.
    void putBystanders() const {
        put("~/Library/LaunchAgents/org.example.keep.plist", launchPlist("/usr/local/bin/keep"));
        put("/Library/LaunchAgents/org.example.keep.plist", launchPlist("/usr/local/bin/keep"));
        put("/Library/LaunchDaemons/org.example.keepd.plist", launchPlist("/usr/local/bin/keepd"));
        put("/Library/Application Support/google/other", "someone else's");
        put("~/Library/Preferences/com.example.plist", xmlPlist(""));
    }
};

// A variant on a fixture volume, with the threats a scan must report (as Mac paths) and the
// paths among them that no list starts.
struct VariantCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    ScanResult expected;
    std::vector<std::string> alone;
};

class VariantTable : public VariantFixture, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTable, IsFoundAndRemovedExactlyWithNothingElseChanged) {
    const VariantCase& c = GetParam();
    putBystanders();
    for (const auto& [path, content] : c.files) put(path, content);
    const auto before = treeListing(root);
    auto zavure = coordinator();

    const ScanResult found = zavure->scan();
    ASSERT_EQ(found, hostPaths(c.expected));
    EXPECT_EQ(zavure->suspects(), std::vector<SuspectList>{});
    EXPECT_EQ(zavure->unexamined(), std::vector<PathProblem>{});
    std::map<std::string, RemovalStep::Role> deletedAs;
    for (const auto& step : zavure->describeRemoval()) {
        if (step.action == RemovalStep::Action::kDelete) deletedAs[step.path] = step.role;
    }
    for (const auto& [name, paths] : found) {
        for (const auto& path : paths) {
            bool alone = std::find_if(c.alone.begin(), c.alone.end(), [&](const auto& mac) {
                             return host(mac) == path;
                         }) != c.alone.end();
            ASSERT_TRUE(deletedAs.contains(path)) << path;
            EXPECT_EQ(deletedAs[path] == RemovalStep::Role::kLonePayload, alone) << path;
        }
    }

    EXPECT_EQ(zavure->remove(), RemovalResult{});
    std::vector<std::string> removed;
    for (const auto& [name, paths] : found)
        removed.insert(removed.end(), paths.begin(), paths.end());
    EXPECT_EQ(treeListing(root), without(before, removed));
    EXPECT_EQ(zavure->scan(), ScanResult{});
}

INSTANTIATE_TEST_SUITE_P(
    Variants, VariantTable,
    ::testing::Values(
        VariantCase{"OlyxAWithItsProgramInTheHome",
                    {{kHomeTstart, launchPlist(kHomeStartp)}, {kHomeStartp, "binary"}},
                    {{"OSX/Olyx.A", {kHomeTstart, kHomeStartp}}},
                    {}},
        VariantCase{"OlyxAWithItsHomeProgramWrittenAsUsersPath",
                    {{kHomeTstart,
                      launchPlistWithArguments("/Users/alice/Library/Application Support/google/"
                                               "startp")},
                     {kHomeStartp, "binary"}},
                    {{"OSX/Olyx.A", {kHomeTstart, kHomeStartp}}},
                    {}},
        VariantCase{"OlyxAForEveryUser",
                    {{kSystemTstart, launchPlist(kSystemStartp)}, {kSystemStartp, "binary"}},
                    {{"OSX/Olyx.A", {kSystemTstart, kSystemStartp}}},
                    {}},
        VariantCase{"OlyxAInTheHomeAndForEveryUser",
                    {{kHomeTstart, launchPlist(kHomeStartp)},
                     {kHomeStartp, "binary"},
                     {kSystemTstart, TestSupport::binaryPlistFromXml(launchPlist(kSystemStartp))},
                     {kSystemStartp, "binary"}},
                    {{"OSX/Olyx.A", {kHomeTstart, kHomeStartp, kSystemTstart, kSystemStartp}}},
                    {}},
        VariantCase{"MacKontrolAForEveryUser",
                    {{kSystemFolderActions, launchPlist(kLaunched)},
                     {std::string(kLaunched) + "/inner/file", "a folder at the program path"}},
                    {{"OSX/MacKontrol.A", {kSystemFolderActions, kLaunched}}},
                    {}},
        VariantCase{"FlashbackLibraryLeftAlone",
                    {{kPreferencesDylib, "library"}},
                    {{"OSX/Flashback", {kPreferencesDylib}}},
                    {kPreferencesDylib}},
        VariantCase{"AgentPayloadsLeftAlone",
                    {{"/Library/Audio/Plug-Ins/AudioServer", "binary"},
                     {"~/Library/Preferences/com.apple.PubSabAgent.pfile", "binary"},
                     {kHomeStartp, "binary"},
                     {std::string(kLaunched) + "/inner", "a folder"}},
                    {{"OSX/Olyx.A", {kHomeStartp}},
                     {"OSX/Olyx.B", {"/Library/Audio/Plug-Ins/AudioServer"}},
                     {"OSX/Sabpab.A", {"~/Library/Preferences/com.apple.PubSabAgent.pfile"}},
                     {"OSX/MacKontrol.A", {kLaunched}}},
                    {"/Library/Audio/Plug-Ins/AudioServer",
                     "~/Library/Preferences/com.apple.PubSabAgent.pfile", kHomeStartp, kLaunched}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list under a trojan's name at one of its places whose program no table knows there.
struct SuspectCase {
    const char* name;
    const char* list;
    std::string content;
    std::optional<std::string> program;
    std::vector<std::string> threats;
};

class SuspectTable : public VariantFixture, public ::testing::WithParamInterface<SuspectCase> {};

TEST_P(SuspectTable, IsReportedWithItsProgramAndNeverTouched) {
    const SuspectCase& c = GetParam();
    putBystanders();
    put(c.list, c.content);
    const auto before = treeListing(root);
    auto zavure = coordinator();

    EXPECT_EQ(zavure->scan(), ScanResult{});
    EXPECT_EQ(zavure->suspects(), (std::vector<SuspectList>{{host(c.list), c.threats, c.program}}));
    for (const auto& step : zavure->describeRemoval()) EXPECT_NE(step.path, host(c.list));
    EXPECT_EQ(zavure->remove(), RemovalResult{});
    EXPECT_EQ(recorder.calls(), (Calls{{"unsetenv", "DYLD_INSERT_LIBRARIES"}}));
    EXPECT_EQ(treeListing(root), before);
}

INSTANTIATE_TEST_SUITE_P(
    Suspects, SuspectTable,
    ::testing::Values(
        SuspectCase{"HomeListStartingAnotherProgram",
                    kHomeTstart,
                    launchPlist("/Applications/Other.app/Contents/MacOS/other"),
                    "/Applications/Other.app/Contents/MacOS/other",
                    {"OSX/Olyx.A"}},
        // On the Mac this is bob's file, not alice's: alice's list is not the variant.
        SuspectCase{"HomeListStartingAnotherHomesPayload",
                    kHomeTstart,
                    launchPlist("/Users/bob/Library/Application Support/google/startp"),
                    "/Users/bob/Library/Application Support/google/startp",
                    {"OSX/Olyx.A"}},
        SuspectCase{"SystemListStartingAnotherProgram",
                    kSystemFolderActions,
                    launchPlistWithArguments("/usr/local/bin/folder-actions"),
                    "/usr/local/bin/folder-actions",
                    {"OSX/MacKontrol.A"}},
        SuspectCase{"KnownProgramAtAPlaceNoVariantUses",
                    "/Library/LaunchDaemons/www.google.com.tstart.plist",
                    launchPlist(kSystemStartp),
                    kSystemStartp,
                    {"OSX/Olyx.A"}},
        SuspectCase{"NameSharedByTwoThreats",
                    "~/Library/LaunchAgents/com.apple.DockActions.plist",
                    launchPlist("/usr/bin/true"),
                    "/usr/bin/true",
                    {"OSX/Olyx.B", "OSX/Olyx.C"}},
        SuspectCase{"ListWithoutAProgram",
                    "/Library/LaunchAgents/com.apple.PubSabAgent.plist",
                    xmlPlist("<key>Label</key><string>com.apple.PubSabAgent</string>"),
                    std::nullopt,
                    {"OSX/Sabpab.A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariantFixture, AHomeOnlyCoordinatorLeavesTheVolumesFoldersToAnother) {
    put(kSystemTstart, launchPlist(kSystemStartp));
    put(kSystemStartp, "binary");
    put("/Library/Audio/Plug-Ins/AudioServer", "binary");
    put(kSystemFolderActions, launchPlist("/usr/local/bin/folder-actions"));
    put(kPreferencesDylib, "library");
    KuDeziZavure homeOnly(volume, launchctl(), ScanReach::kHomeOnly);

    EXPECT_EQ(homeOnly.scan(), hostPaths({{"OSX/Flashback", {kPreferencesDylib}}}));
    EXPECT_EQ(homeOnly.suspects(), std::vector<SuspectList>{});
}

TEST_F(VariantFixture, AListUnderATrojansNameThatStartsAHiddenProgramIsFlashbacksNoSuspect) {
    put("/Library/LaunchAgents/com.apple.PubSabAgent.plist", launchPlist("/Users/Shared/.agent"));
    put("/Users/Shared/.agent", "binary");
    auto zavure = coordinator();
    EXPECT_EQ(zavure->scan(), hostPaths({{"OSX/Flashback",
                                          {"/Users/Shared/.agent",
                                           "/Library/LaunchAgents/com.apple.PubSabAgent.plist"}}}));
    EXPECT_EQ(zavure->suspects(), std::vector<SuspectList>{});
}

TEST_F(VariantFixture, ALibraryASettingStillInjectsIsNoLonePayload) {
    put("~/.MacOSX/environment.plist", xmlPlist("<key>DYLD_INSERT_LIBRARIES</key><string>" +
                                                std::string(kPreferencesDylib) + "</string>"));
    put(kPreferencesDylib, "library");
    auto zavure = coordinator();
    ASSERT_EQ(zavure->scan(),
              hostPaths({{"OSX/Flashback", {"~/.MacOSX/environment.plist", kPreferencesDylib}}}));
    const RemovalPlan plan = zavure->describeRemoval();
    auto library = std::find_if(plan.begin(), plan.end(), [&](const RemovalStep& step) {
        return step.path == host(kPreferencesDylib);
    });
    ASSERT_NE(library, plan.end());
    EXPECT_EQ(library->role, RemovalStep::Role::kInjectedLibrary);
    // Still a claim of the setting's owner, and kept while the setting could not be dropped.
    EXPECT_TRUE(library->execution.namedByOwners.has_value());
    EXPECT_FALSE(library->execution.prerequisites.empty());
}

TEST_F(VariantFixture, APayloadOneHomeFoundAloneAndAnotherHomesListStartsIsAProgram) {
    const std::string program = host(kSystemStartp);
    RemovalStep alone{RemovalStep::Action::kDelete,
                      RemovalStep::Role::kLonePayload,
                      program,
                      {},
                      RemovalStep::Outcome::kPlanned,
                      {}};
    RemovalStep started = alone;
    started.role = RemovalStep::Role::kProgram;
    const std::vector<RemovalPlan> plans = {{alone}, {started}};
    RemovalPlan merged = KuRemovalRun::merge(plans);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].role, RemovalStep::Role::kProgram);
}

}  // namespace
