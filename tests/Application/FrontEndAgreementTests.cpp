// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and the command line show one outcome: for the same volume, the window's threats,
// file counts and sizes, the steps of its removal and what stayed equal what the command line
// reports in JSON. And the window keeps answering while a long scan runs, and stops it at once
// when it closes.

#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "FixtureVolume.h"
#include "ToolRunner.h"

namespace {

using Json = nlohmann::json;

// A path with the volume's root written as "ROOT", so two copies of one volume compare.
std::string rooted(std::string path, const std::string& root) {
    if (path.starts_with(root)) path.replace(0, root.size(), "ROOT");
    return path;
}

struct VolumeCase {
    const char* name;
    std::function<void(const TestSupport::FixtureVolume&)> infect;
    std::vector<std::string> users;
};

void PrintTo(const VolumeCase& volumeCase, std::ostream* out) { *out << volumeCase.name; }

// An operating-system file is never deleted, so the removal of this library fails.
void addLibraryOfTheSystem(const TestSupport::FixtureVolume& volume) {
    volume.addSafariInjection("/usr/lib/libinject.dylib");
    // Not root's, so no library of the system itself: the setting is an infection, not a suspect.
    // Run as a user, the file is that user's already: not root's either way.
    if (::chown(volume.host("/usr/lib/libinject.dylib").c_str(), 501, 20) != 0 &&
        ::geteuid() == 0) {
        ADD_FAILURE() << "could not give the library to another user";
    }
}

const std::vector<VolumeCase>& volumeCases() {
    static const std::vector<VolumeCase> cases = {
        {"agent trojans",
         [](const auto& volume) {
             volume.addOlyxA("alice");
             volume.write("~alice/Library/LaunchAgents/com.apple.PubSabAgent.plist",
                          TestSupport::xmlPlist(TestSupport::plistString(
                              "Program", "~/Library/Preferences/com.apple.PubSabAgent.pfile")));
             volume.write("~alice/Library/Preferences/com.apple.PubSabAgent.pfile", "pfile");
         },
         {"alice"}},
        {"Flashback forms",
         [](const auto& volume) {
             volume.addSafariInjection();
             volume.addEnvironmentInjection("alice", "/Users/alice/.libx.dylib");
             volume.addHiddenService("~alice/Library/LaunchAgents/com.java.update.plist",
                                     "/Users/alice/.jupdate");
             volume.addLaunchdConf();
             volume.addLaunchServicesCache();
         },
         {"alice"}},
        {"a deletion that fails", addLibraryOfTheSystem, {"alice"}},
        {"an unreadable place",
         [](const auto& volume) {
             volume.addOlyxA("alice");
             std::filesystem::create_directories(volume.host("/Library/LaunchDaemons"));
             ::mkfifo(volume.host("/Library/LaunchDaemons/pipe.plist").c_str(), 0644);
         },
         {"alice"}},
        {"two homes sharing a library",
         [](const auto& volume) {
             volume.addEnvironmentInjection("alice", "/Users/Shared/.libshared.dylib");
             volume.addEnvironmentInjection("bob", "/Users/Shared/.libshared.dylib");
         },
         {"alice", "bob"}},
    };
    return cases;
}

// What the window shows, and what the command line says, in one comparable form.
struct Account {
    std::map<std::string, std::vector<std::string>> threats;
    std::map<std::string, std::uint64_t> sizes;
    std::vector<std::string> steps;
    std::vector<std::string> stayed;
};

std::string stepText(const std::string& action, const std::string& path, const std::string& result,
                     const std::string& root) {
    return action + " " + rooted(path, root) + ": " + result;
}

class FrontEndAgreementTest : public AppFixture, public ::testing::WithParamInterface<VolumeCase> {
  protected:
    std::vector<std::string> homesOf(const TestSupport::FixtureVolume& volume) const {
        std::vector<std::string> homes;
        for (const auto& user : GetParam().users) homes.push_back(volume.home(user));
        return homes;
    }
    std::vector<std::string> targetOptions(const TestSupport::FixtureVolume& volume) const {
        std::vector<std::string> options = {"--root", volume.root()};
        if (GetParam().users.size() > 1) {
            options.push_back("--all-users");
        } else {
            options.insert(options.end(), {"--home", volume.home(GetParam().users.front())});
        }
        options.push_back("--json");
        return options;
    }

    // The window after a scan and a removal, read through its tree model and its lists.
    Account windowAccount() {
        Account account;
        settings.target = Session::Target(appVolume.root(), homesOf(appVolume));
        scanNow();
        for (auto [threat, items] = std::pair{app().trojanItemDict().keyValueBegin(),
                                              app().trojanItemDict().keyValueEnd()};
             threat != items; ++threat) {
            for (const auto& item : *threat->second) {
                const std::string path = rooted(item.filePath(), appVolume.root());
                account.threats[threat->first.toStdString()].push_back(path);
                account.sizes[path] = item.fileSize();
            }
        }
        if (account.threats.empty()) return account;
        removeNow();
        for (const auto& step : app().lastClean()->steps) {
            account.steps.push_back(stepText(std::string(actionName(step.action)), step.path,
                                             std::string(outcomeName(step)), appVolume.root()));
        }
        auto* stayed = find<QTreeView>("accountView")->model();
        if (isShownInWindow("problemView") && label("resultText")->text() != "clean End") {
            // What stayed comes first, as many rows as the result says; what went follows.
            const int stayedRows = label("resultText")->text().section(' ', 0, 0).toInt();
            EXPECT_LE(stayedRows, stayed->rowCount());
            for (int row = 0; row < std::min(stayedRows, stayed->rowCount()); ++row) {
                EXPECT_EQ(stayed->data(stayed->index(row, 2)).toString(), "Still there");
                account.stayed.push_back(
                    rooted(stayed->data(stayed->index(row, 1)).toString().toStdString(),
                           appVolume.root()));
            }
        }
        return account;
    }

    // The command line's JSON for a scan and a clean of the copy.
    Account toolAccount() const {
        Account account;
        auto scan = CliTest::runTool([&] {
            auto arguments = targetOptions(cliVolume);
            arguments.insert(arguments.begin(), "scan");
            return arguments;
        }());
        const Json scanned = Json::parse(scan.out);
        for (const auto& [threat, paths] : scanned["threats"].items()) {
            for (const auto& path : paths) {
                account.threats[threat].push_back(rooted(path, cliVolume.root()));
            }
        }
        for (const auto& [path, size] : scanned["sizes"].items()) {
            // Every file of these volumes is there when the scan measures it.
            EXPECT_TRUE(size.is_number_unsigned()) << path << ": " << size;
            account.sizes[rooted(path, cliVolume.root())] =
                size.is_number_unsigned() ? size.get<std::uint64_t>() : 0;
        }
        if (account.threats.empty()) return account;
        auto clean = CliTest::runTool([&] {
            auto arguments = targetOptions(cliVolume);
            arguments.insert(arguments.begin(), "clean");
            return arguments;
        }());
        const Json cleaned = Json::parse(clean.out);
        // A clean reports the sizes of its first scan, before it removed anything.
        EXPECT_EQ(cleaned["sizes"], scanned["sizes"]);
        for (const auto& step : cleaned["actions"]) {
            account.steps.push_back(
                stepText(step["action"], step["path"], step["result"], cliVolume.root()));
        }
        for (const auto& path : cleaned["removal_failures"]) {
            account.stayed.push_back(rooted(path, cliVolume.root()));
        }
        for (const auto& [threat, paths] : cleaned["remaining"].items()) {
            for (const auto& path : paths) {
                const std::string shown = rooted(path, cliVolume.root());
                if (std::find(account.stayed.begin(), account.stayed.end(), shown) ==
                    account.stayed.end()) {
                    account.stayed.push_back(shown);
                }
            }
        }
        return account;
    }

    TestSupport::FixtureVolume appVolume;
    TestSupport::FixtureVolume cliVolume;
};

TEST_P(FrontEndAgreementTest, WindowAndJsonShowTheSameOutcome) {
    GetParam().infect(appVolume);
    GetParam().infect(cliVolume);
    Account window = windowAccount();
    Account tool = toolAccount();
    EXPECT_EQ(window.threats, tool.threats);
    EXPECT_FALSE(window.threats.empty());
    EXPECT_FALSE(window.steps.empty());
    EXPECT_EQ(window.steps, tool.steps);
    EXPECT_EQ(window.stayed, tool.stayed);
    EXPECT_EQ(window.sizes, tool.sizes);
    // Both by the session's one rule, which gives a file that was there its own size, never zero.
    for (const auto& [path, size] : window.sizes) {
        if (path.ends_with(".plist") || path.ends_with(".dylib")) {
            EXPECT_GT(size, 0u) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, FrontEndAgreementTest, ::testing::ValuesIn(volumeCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Twenty thousand lists in alice's home, and bob's empty one after it: the scan takes long enough
// to see the window at work.
class LongScanTest : public AppFixture {
  protected:
    LongScanTest() {
        const std::string bob = fixture.home("bob");
        std::filesystem::create_directories(bob);
        settings.target = Session::Target(root, {home, bob}).withLaunchctl(recorder.program());
        const std::string folder = host("~/Library/LaunchAgents");
        std::filesystem::create_directories(folder);
        const std::string list = launchPlist("/usr/libexec/someone.else");
        for (int i = 0; i < 20000; ++i) {
            std::ofstream(folder + "/org.example.job" + std::to_string(i) + ".plist") << list;
        }
    }

    // Starts the scan at once, without the window's one-second pause.
    void startScan() {
        app().delayScan();
        ASSERT_TRUE(app().isWorking());
    }
};

TEST_F(LongScanTest, TheWindowKeepsAnsweringAndShowsHowFarTheScanGot) {
    startScan();
    QElapsedTimer sinceLastTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QString progressSeen;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceLastTick.restart());
        ++ticks;
        if (progressSeen.isEmpty() && label("progressText")->isVisible() &&
            label("progressText")->text().contains(QRegularExpression("\\b[1-9]\\d* places"))) {
            progressSeen = label("progressText")->text();
            saveScreenshot(app().window(), "main-scanning-progress");
        }
    });
    sinceLastTick.start();
    ticker.start();
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }, 120000));
    ticker.stop();

    EXPECT_GT(ticks, 5);
    // The event loop turned all through the scan; the bound leaves room for a busy machine, and
    // bench/ measures the real figure.
    EXPECT_LT(longestGap, 1000);
    // How far, out of how many homes, and where: alice's lists are read in the first of two.
    EXPECT_TRUE(progressSeen.startsWith("Scanning home 1 of 2\u2026"))
        << progressSeen.toStdString();
    EXPECT_TRUE(progressSeen.contains("places examined")) << progressSeen.toStdString();
    EXPECT_TRUE(
        progressSeen.section('\n', 1).contains(QRegularExpression("(LaunchAgents|\\.plist)$")))
        << progressSeen.toStdString();
    EXPECT_FALSE(label("progressText")->isVisible());
    EXPECT_EQ(label("resultText")->text(), "No torjan");
}

TEST_F(LongScanTest, ClosingTheWindowStopsTheScanAtOnce) {
    startScan();
    ASSERT_TRUE(waitUntil(
        [this] { return label("progressText")->text().contains(QRegularExpression("[1-9]")); },
        30000));
    QElapsedTimer closing;
    closing.start();
    app().window()->close();
    EXPECT_LT(closing.elapsed(), 1000);
    EXPECT_FALSE(app().isWorking());
    EXPECT_EQ(terminations, 1);
    // A stopped scan shows nothing as its result.
    QCoreApplication::processEvents();
    EXPECT_NE(label("resultText")->text(), "No torjan");
}

}  // namespace
