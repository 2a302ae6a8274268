// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTranslator>

#include <optional>
#include <set>
#include <utility>

#include "AppFixture.h"

namespace {

// The main window's target chooser over the fixture volume: the window starts on a stand-in for
// this computer (the volume with the recording launchctl), and the folder dialog answers as told.
class TargetChoiceTest : public AppFixture {
  protected:
    TargetChoiceTest() {
        settings.chooseFolder = [this] { return folderAnswer; };
    }

    QComboBox* chooser() { return find<QComboBox>("targetChooser"); }

    // Picks "A Mac disk or folder…": with the keyboard from "This computer", as a person would,
    // else again from the list.
    void chooseMacDisk(const std::optional<std::string>& folder) {
        folderAnswer = folder ? std::optional(QString::fromStdString(*folder)) : std::nullopt;
        if (chooser()->currentIndex() == 0) {
            chooser()->setFocus();
            QTest::keyClick(chooser(), Qt::Key_Down);
        } else {
            emit chooser()->activated(1);
        }
        // The session checks the folder (through the worker, in a process of its own).
        waitUntil([this] { return !app().isChoosingTarget(); });
    }

    QStringList problemTexts() {
        QStringList texts;
        auto* list = find<QListWidget>("problemList");
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    }

    // The box that says why a folder was refused: its text and the target kept. It is closed
    // with Enter, as a person would, after a picture of the window under it.
    std::pair<QString, QString> refusal(const std::string& picture = {}) {
        if (!waitUntil([] { return shownBox("targetRefusedBox") != nullptr; })) return {};
        auto* box = qobject_cast<QMessageBox*>(shownBox("targetRefusedBox"));
        std::pair<QString, QString> said{box->text(), box->informativeText()};
        if (!picture.empty()) saveScreenshot(box, picture);
        QTest::keyClick(box, Qt::Key_Return);
        waitUntil([] { return shownBox("targetRefusedBox") == nullptr; });
        return said;
    }

    std::string titleNaming(const std::string& folder) { return "DeziZavure \u2014 " + folder; }

    std::optional<QString> folderAnswer;
};

TEST_F(TargetChoiceTest, AMacDiskIsScannedInEveryHomeAndNothingIsUnloaded) {
    infect();
    fixture.addOlyxA("bob");
    // A home that is a link out of the disk is not the disk's: it is never scanned.
    const std::string outside = tree / "elsewhere";
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside, root + "/Users/mallory");

    app();
    EXPECT_EQ(chooser()->currentText(), "This computer");
    EXPECT_FALSE(label("targetNote")->isVisibleTo(app().window()));
    chooseMacDisk(root);

    EXPECT_EQ(chooser()->currentIndex(), 1);
    EXPECT_EQ(app().target().root, root);
    EXPECT_EQ(app().target().homes,
              (std::vector<std::string>{root + "/Users/alice", root + "/Users/bob"}));
    EXPECT_FALSE(app().target().launchctl.has_value());
    EXPECT_EQ(app().window()->windowTitle().toStdString(), titleNaming(root));
    EXPECT_EQ(label("subtitleLabel")->toolTip().toStdString(), "Looking at " + root);
    EXPECT_TRUE(label("targetNote")->isVisibleTo(app().window()));
    EXPECT_EQ(label("targetNote")->text(),
              "This disk's services are not running here: nothing is unloaded");
    EXPECT_FALSE(isShownInWindow("problemView"));
    saveScreenshot(app().window(), "main-mac-disk");

    button("scanButton")->click();
    // The target stays while it is scanned.
    EXPECT_FALSE(chooser()->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return button("scanButton")->isEnabled(); }));
    EXPECT_TRUE(chooser()->isEnabled());
    ASSERT_TRUE(app().lastScan().has_value());
    std::set<std::string> homesWithThreats;
    for (const auto& [name, paths] : app().lastScan()->found.threats) {
        for (const auto& path : paths) {
            for (const char* user : {"alice", "bob"}) {
                if (path.starts_with(root + "/Users/" + user + "/")) homesWithThreats.insert(user);
            }
        }
    }
    EXPECT_EQ(homesWithThreats, (std::set<std::string>{"alice", "bob"}));
    saveScreenshot(app().window(), "main-mac-disk-infected");

    // A refused choice over the results keeps the disk and what was found on it.
    chooseMacDisk(tree / "missing");
    EXPECT_EQ(refusal().second.toStdString(), "DeziZavure still looks at " + root + ".");
    EXPECT_EQ(app().target().root, root);
    EXPECT_FALSE(app().target().launchctl.has_value());
    EXPECT_EQ(bottomPanel(), find("scanEndBottomView1"));
    EXPECT_TRUE(isShownInWindow("alertTrojanView"));

    removeNow();
    EXPECT_FALSE(exists("~/Library/LaunchAgents/www.google.com.tstart.plist"));
    EXPECT_FALSE(exists("~bob/Library/LaunchAgents/www.google.com.tstart.plist"));
    // The disk's jobs are not this machine's: launchctl was never asked.
    EXPECT_TRUE(recorder.calls().empty());

    // Back to this computer: its launchctl, its title, the note gone.
    QTest::keyClick(chooser(), Qt::Key_Up);
    ASSERT_TRUE(waitUntil([this] { return !app().isChoosingTarget(); }));
    EXPECT_EQ(app().target().root, root);
    EXPECT_EQ(app().target().homes, std::vector<std::string>{home});
    EXPECT_EQ(app().target().launchctl, recorder.program());
    EXPECT_EQ(app().window()->windowTitle(), "DeziZavure");
    EXPECT_EQ(label("subtitleLabel")->text(), "Finds and removes Mac trojans");
    EXPECT_FALSE(label("targetNote")->isVisibleTo(app().window()));
    EXPECT_EQ(bottomPanel(), find("bottomStartView"));
}

TEST_F(TargetChoiceTest, AFolderThatCannotBeScannedSaysWhyAndTheTargetBeforeIsKept) {
    const std::string disk = tree / "disk";
    std::filesystem::create_directories(disk + "/Users/carol");
    const std::string file = tree / "plain-file";
    std::ofstream(file) << "x";
    const std::string empty = tree / "empty";
    std::filesystem::create_directories(empty);
    struct Case {
        std::string folder;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {(tree / "missing"), "root folder " + (tree / "missing") + " does not exist"},
        {file, "root folder " + file + " is not a folder"},
        {empty, "no home folders under " + empty + "/Users or " + empty + "/var/root"},
    };

    // A cancelled dialog leaves this computer chosen, and so does a refused folder.
    chooseMacDisk(std::nullopt);
    EXPECT_EQ(chooser()->currentIndex(), 0);
    chooseMacDisk(file);
    EXPECT_EQ(refusal().second, "DeziZavure still looks at this computer.");
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_EQ(app().target().homes, std::vector<std::string>{home});
    EXPECT_EQ(app().window()->windowTitle(), "DeziZavure");

    chooseMacDisk(disk);
    ASSERT_EQ(app().target().root, disk);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.folder);
        chooseMacDisk(each.folder);
        const auto [reason, kept] = refusal("mac-disk-refused");
        EXPECT_EQ(reason.toStdString(), "This folder cannot be scanned: " + each.reason);
        EXPECT_EQ(kept.toStdString(), "DeziZavure still looks at " + disk + ".");
        EXPECT_EQ(app().target().root, disk);
        EXPECT_EQ(chooser()->currentIndex(), 1);
        EXPECT_EQ(app().window()->windowTitle().toStdString(), titleNaming(disk));
    }

    // Cancelling keeps the disk too, and a scan afterwards looks at it.
    chooseMacDisk(std::nullopt);
    EXPECT_EQ(app().target().root, disk);
    EXPECT_EQ(chooser()->currentIndex(), 1);
    scanNow();
    EXPECT_EQ(app().lastScan()->found.isEmpty(), true);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(TargetChoiceTest, AFolderThatDoesNotLookLikeAMacIsUsedWithAWarning) {
    // A home for root alone, but none of Users, Library and System.
    const std::string odd = tree / "odd";
    std::filesystem::create_directories(odd + "/var/root");

    chooseMacDisk(odd);
    EXPECT_EQ(app().target().root, odd);
    EXPECT_EQ(app().window()->windowTitle().toStdString(), titleNaming(odd));
    EXPECT_TRUE(isShownInWindow("problemView"));
    EXPECT_EQ(label("problemTitle")->text(), "Check this folder before you trust the result:");
    EXPECT_EQ(problemTexts(), QStringList{QString::fromStdString(
                                  "root folder " + odd +
                                  " has none of Users, Library, System: is it a Mac volume?")});
    saveScreenshot(app().window(), "main-mac-disk-warning");
}

TEST_F(TargetChoiceTest, TheChooserAndWhatItSaysAreInGerman) {
    QTranslator german;
    ASSERT_TRUE(german.load(":/i18n/dezizavure_de.qm"));
    QCoreApplication::installTranslator(&german);
    chooseMacDisk(root);
    EXPECT_EQ(label("targetLabel")->text(), "&Ziel:");
    EXPECT_EQ(chooser()->itemText(0), "Dieser Computer");
    EXPECT_EQ(chooser()->itemText(1), "Mac-Volume oder Ordner…");
    EXPECT_EQ(label("targetNote")->text(),
              "Die Dienste dieses Volumes laufen hier nicht: nichts wird entladen");
    EXPECT_EQ(label("subtitleLabel")->toolTip().toStdString(), "Geprüft wird " + root);
    saveScreenshot(app().window(), "main-mac-disk-de");
    chooseMacDisk(tree / "missing");
    EXPECT_TRUE(refusal().first.startsWith("Dieser Ordner kann nicht geprüft werden: "));
    QCoreApplication::removeTranslator(&german);
}

}  // namespace
