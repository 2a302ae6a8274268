// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QHeaderView>
#include <QListWidget>
#include <QMovie>
#include <QTextCursor>
#include <QTextEdit>
#include <QTranslator>

#include "AppFixture.h"
#include "Application/KuEngineReport.h"
#include "Application/KuStringTable.h"
#include "Application/KuTableColumn.h"
#include "Application/widgets/KuPathCellDelegate.h"
#include "FileFlags.h"

namespace {

using ScanFlowTest = AppFixture;

// The text format at one character of the count message.
QTextCharFormat formatAt(QTextEdit* view, int position) {
    QTextCursor cursor(view->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The window's string table and number format for a language, for the length of a test.
class WindowLanguage {
  public:
    explicit WindowLanguage(const char* locale) : before_(QLocale()) {
        loaded_ = loadStringTable(table_, QLocale(locale));
        QCoreApplication::installTranslator(&table_);
        QLocale::setDefault(QLocale(locale));
    }
    ~WindowLanguage() {
        QCoreApplication::removeTranslator(&table_);
        QLocale::setDefault(before_);
    }
    bool loaded() const { return loaded_; }

  private:
    QTranslator table_;
    QLocale before_;
    bool loaded_ = false;
};

TEST_F(ScanFlowTest, StartShowsTheStartPanelAndEmptyLists) {
    app();
    EXPECT_TRUE(app().window()->isVisible());
    EXPECT_EQ(app().window()->windowTitle(), "DeziZavure");
    EXPECT_EQ(bottomPanel(), find("bottomStartView"));
    EXPECT_FALSE(button("showDetailButton")->isVisibleTo(app().window()));
    EXPECT_FALSE(isShownInWindow("alertTrojanView"));
    EXPECT_FALSE(app().existAnti());
    EXPECT_FALSE(app().scanResultDictionary().has_value());
    EXPECT_EQ(find<QTreeView>("trojanOutlineView")->model()->rowCount(), 0);
    EXPECT_EQ(find<QTreeView>("detailOutlineView")->model()->rowCount(), 0);
    saveScreenshot(app().window(), "main-start");
}

TEST_F(ScanFlowTest, ScanningStateHoldsUntilTheDelayedScanThenShowsClean) {
    app();
    button("scanButton")->click();
    EXPECT_FALSE(button("scanButton")->isEnabled());
    EXPECT_FALSE(find("bottomView")->isVisibleTo(app().window()));
    EXPECT_FALSE(button("showDetailButton")->isVisibleTo(app().window()));
    ASSERT_NE(label("scanImageView")->movie(), nullptr);
    EXPECT_EQ(label("scanImageView")->movie()->state(), QMovie::Running);
    saveScreenshot(app().window(), "main-scanning");
    // The scan waits for the timer: nothing is shown before the event loop has run it.
    EXPECT_EQ(bottomPanel(), find("bottomStartView"));

    EXPECT_TRUE(waitUntil([this] { return button("scanButton")->isEnabled(); }));
    EXPECT_EQ(bottomPanel(), find("scanEndBottimView2"));
    EXPECT_EQ(label("resultText")->text(), "No torjan");
    EXPECT_TRUE(find("bottomView")->isVisibleTo(app().window()));
    // Nothing was found, so there is no list of files to open.
    EXPECT_FALSE(button("showDetailButton")->isVisibleTo(app().window()));
    EXPECT_TRUE(label("scanImageView")->isVisibleTo(app().window()));
    EXPECT_EQ(label("scanImageView")->movie(), nullptr);
    EXPECT_FALSE(app().existAnti());
    EXPECT_FALSE(find("bottomStartView")->isVisibleTo(app().window()));
    saveScreenshot(app().window(), "main-clean");
}

TEST_F(ScanFlowTest, StopAndEscapeEndAScanAndSaySoWithNothingChanged) {
    infect();
    app().window()->show();
    app().window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app().window()));
    struct Way {
        const char* name;
        std::function<void()> stop;
    };
    for (const Way& way :
         {Way{"the Stop button", [this] { button("stopButton")->click(); }},
          Way{"Escape", [this] { QTest::keyClick(app().window(), Qt::Key_Escape); }}}) {
        SCOPED_TRACE(way.name);
        button("scanButton")->click();
        ASSERT_TRUE(button("stopButton")->isVisibleTo(app().window()));
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(button("stopButton"))->text(QAccessible::Name),
            "Stop");
        way.stop();
        ASSERT_TRUE(waitUntil([this] { return button("scanButton")->isEnabled(); }));
        EXPECT_EQ(label("resultText")->text(), "The scan was stopped: nothing was changed");
        EXPECT_FALSE(button("stopButton")->isVisibleTo(app().window()));
        EXPECT_FALSE(app().existAnti());
        EXPECT_FALSE(app().isWorking());
    }
    saveScreenshot(app().window(), "main-scan-stopped");
    // Escape with no scan running changes nothing.
    QTest::keyClick(app().window(), Qt::Key_Escape);
    EXPECT_EQ(label("resultText")->text(), "The scan was stopped: nothing was changed");
    EXPECT_TRUE(std::filesystem::exists(host("/Library/Application Support/google/startp")));
}

TEST_F(ScanFlowTest, AfterAScanTheKeyboardIsOnTheNextActionAndTheVerdictIsItsName) {
    app().window()->show();
    scanNow();
    // Nothing found: the verdict is said by the result's label, the keyboard goes to Scan.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label("resultText"))->text(QAccessible::Name),
              "No torjan");
    EXPECT_EQ(app().window()->focusWidget(), button("scanButton"));
    infect();
    scanNow();
    // Found: Enter removes, never starts an update check.
    EXPECT_EQ(app().window()->focusWidget(), button("removeButton"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find("textView"))->text(QAccessible::Name),
              "Found 4 files were infected");
    // The undo row that stays after the removal never takes the keyboard: Enter after the
    // removal, or after a scan that then finds nothing, does not undo it.
    removeNow();
    QPushButton* restore = button("restoreButton");
    ASSERT_TRUE(restore->isVisibleTo(app().window()));
    EXPECT_NE(app().window()->focusWidget(), restore);
    scanNow();
    ASSERT_TRUE(restore->isVisibleTo(app().window()));
    EXPECT_EQ(app().window()->focusWidget(), button("scanButton"));
}

TEST_F(ScanFlowTest, AfterARemovalRemoveIsGoneFromTheKeyboardAndTheScreenReader) {
    // A clean scan first, so the result panel was shown once before the threats' panel.
    app().window()->show();
    scanNow();
    infect();
    scanNow();
    removeNow();
    ASSERT_TRUE(app().lastClean()->quarantineEntry);
    QPushButton* remove = button("removeButton");
    EXPECT_FALSE(remove->isVisibleTo(app().window()));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(remove)->state().invisible);
    // Tab through the whole window: Remove is never reached.
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app().window(),
                        Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), remove);
    }
    // Even pressed from outside, no second removal starts and the undo stays.
    remove->click();
    EXPECT_FALSE(app().isWorking());
    EXPECT_TRUE(button("restoreButton")->isVisibleTo(app().window()));
}

TEST_F(ScanFlowTest, InfectedScanListsThreatsWithTheCountEmphasised) {
    infect();
    scanNow();
    EXPECT_TRUE(app().existAnti());
    EXPECT_EQ(bottomPanel(), find("scanEndBottomView1"));
    EXPECT_TRUE(isShownInWindow("alertTrojanView"));
    EXPECT_FALSE(label("scanImageView")->isVisibleTo(app().window()));
    // The alert panel sits above the foot of the window, the width of the window.
    EXPECT_LT(find("alertTrojanView")->mapTo(app().window(), QPoint(0, 0)).y(),
              find("bottomView")->mapTo(app().window(), QPoint(0, 0)).y());
    EXPECT_EQ(find("alertTrojanView")->width(), find("centerView")->width());

    auto* text = find<QTextEdit>("textView");
    ASSERT_EQ(text->toPlainText(), "Found 4 files were infected");
    int digit = static_cast<int>(text->toPlainText().indexOf('4'));
    EXPECT_EQ(formatAt(text, digit).fontPointSize(), 20);
    EXPECT_EQ(formatAt(text, digit).foreground().color(), QColor(239, 163, 23));
    EXPECT_EQ(formatAt(text, 0).fontPointSize(), 13);
    EXPECT_EQ(formatAt(text, 0).foreground().color(), QColor(Qt::white));

    auto* tree = find<QTreeView>("trojanOutlineView")->model();
    ASSERT_EQ(tree->rowCount(), 2);
    EXPECT_EQ(tree->data(tree->index(0, 0)).toString(), "OSX/Olyx.A");
    EXPECT_EQ(tree->data(tree->index(0, 1)).toString(), "Infection of 2 files");
    EXPECT_EQ(tree->data(tree->index(1, 0)).toString(), "OSX/Sabpab.A");
    EXPECT_FALSE(tree->hasChildren(tree->index(0, 0)));
    EXPECT_EQ(app().scanResultDictionary()->at("OSX/Olyx.A"),
              (std::vector<std::string>{host("~/Library/LaunchAgents/www.google.com.tstart.plist"),
                                        host("/Library/Application Support/google/startp")}));
    saveScreenshot(app().window(), "main-infected");
}

TEST_F(ScanFlowTest, DetailSheetListsTheThreatsFilesAndRevealsOnlyASelectedOne) {
    infect();
    scanNow();
    app().outlineViewButtonAction(-1);  // a click outside any row
    EXPECT_FALSE(app().detailWindow()->isVisible());

    app().outlineViewButtonAction(0);
    ASSERT_TRUE(app().detailWindow()->isVisible());
    EXPECT_EQ(app().detailWindow()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(app().detailWindow()->parentWidget(), app().window());
    auto* list = find<QTreeView>("detailOutlineView");
    auto* rows = list->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->data(rows->index(0, 0)).toString(), "www.google.com.tstart.plist");
    EXPECT_EQ(rows->data(rows->index(1, 0)).toString(), "startp");
    // Where each file lies: its folder, elided at its start when narrow so the user's folder
    // and the file stay in sight, whole in the tooltip.
    const QString folder = QString::fromStdString(host("/Library/Application Support/google"));
    EXPECT_EQ(rows->data(rows->index(1, 1)).toString(), folder);
    EXPECT_EQ(rows->data(rows->index(1, 1), Qt::ToolTipRole).toString(), folder);
    EXPECT_EQ(list->textElideMode(), Qt::ElideLeft);
    // The sheet names its threat, and the keyboard starts on its first file, chosen.
    EXPECT_EQ(app().detailWindow()->windowTitle(), "Files of OSX/Olyx.A");
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(rows->data(rows->index(1, 2)).toString(), "2.9 KB");
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), "Folder");
    // The icon goes to the file-name column only, in rows tall enough for it.
    EXPECT_TRUE(
        rows->data(rows->index(0, 0), Qt::DecorationRole).value<QIcon>().availableSizes().size() >
        0);
    EXPECT_FALSE(rows->data(rows->index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_GE(list->visualRect(rows->index(0, 0)).height(), KuTrojanItem::kIconSize + 4);
    saveScreenshot(app().detailWindow(), "detail-sheet");

    // Revealing needs a selected file; the button is never the default.
    auto* reveal = button("showInFileManagerButton");
    list->selectionModel()->clearSelection();
    EXPECT_FALSE(reveal->isEnabled());
    EXPECT_FALSE(reveal->isDefault());
    reveal->click();
    EXPECT_TRUE(desktop->revealedFiles.empty());
    list->setCurrentIndex(rows->index(1, 0));
    EXPECT_TRUE(reveal->isEnabled());
    saveScreenshot(app().detailWindow(), "detail-sheet-selected");
    button("showInFileManagerButton")->click();
    EXPECT_EQ(desktop->revealedFiles, std::vector<QString>{QString::fromStdString(
                                          host("/Library/Application Support/google/startp"))});

    // Where nobody can reveal it (no user session for a root instance), the path is shown.
    desktop->answer = false;
    button("showInFileManagerButton")->click();
    auto* box = app().detailWindow()->findChild<QWidget*>("revealFallbackBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->findChild<QLabel*>("qt_msgbox_label")->text().contains("google/startp"));

    button("closeDetailButton")->click();
    EXPECT_FALSE(app().detailWindow()->isVisible());
}

// Sizes are written as the window's language writes numbers: "2,9 KB" in German. A count of
// bytes keeps the one decimal its display rule gives every amount under 100 of its unit.
TEST_F(ScanFlowTest, TheDetailSheetWritesSizesInTheWindowsLanguage) {
    infect();
    scanNow();
    for (const auto& [locale, size] : std::vector<std::pair<const char*, const char*>>{
             {"en_US", "2.9 KB"}, {"de_DE", "2,9 KB"}, {"fr_FR", "2,9 KB"}, {"C", "2.9 KB"}}) {
        SCOPED_TRACE(locale);
        WindowLanguage words(locale);
        app().outlineViewButtonAction(0);
        auto* rows = find<QTreeView>("detailOutlineView")->model();
        EXPECT_EQ(rows->data(rows->index(1, 2)).toString().toStdString(), size);
        if (QString(locale) == "de_DE") saveScreenshot(app().detailWindow(), "detail-sheet-de");
        button("closeDetailButton")->click();
    }
}

// Counts too: "1.234 Dateien entfernt", "Removed 1,234 files".
TEST(WindowNumbersTest, CountsAreWrittenAsTheWindowsLanguageWritesNumbers) {
    for (const auto& [locale, removed, restored] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"en_US", "Removed 1,234 files", "Restored 1,234 files and 1 list"},
             {"de_DE", "1.234 Dateien entfernt", "1.234 Dateien und 1 Liste wiederhergestellt"}}) {
        SCOPED_TRACE(locale);
        WindowLanguage words(locale);
        ASSERT_TRUE(words.loaded());
        EXPECT_EQ(QCoreApplication::translate("KuScanFlow", "Removed %n files", nullptr, 1234)
                      .toStdString(),
                  removed);
        Quarantine::RestoreOutcome outcome;
        outcome.restored.assign(1235, "/a");
        outcome.restoredLists = {"/a"};
        EXPECT_EQ(KuEngineReport::restoredSummary(outcome).toStdString(), restored);
    }
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The rows of the detail sheet as "name: status".
std::vector<std::string> detailRows(QTreeView* list) {
    std::vector<std::string> rows;
    auto* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.push_back((model->data(model->index(row, 0)).toString() + ": " +
                        model->data(model->index(row, 3)).toString())
                           .toStdString());
    }
    return rows;
}

TEST_F(ScanFlowTest, DetailsRightAfterAScanShowTheSelectedThreatElseTheFirst) {
    infect();
    scanNow();
    auto* list = find<QTreeView>("detailOutlineView");
    button("showDetailButton")->click();
    ASSERT_TRUE(app().detailWindow()->isVisible());
    EXPECT_EQ(app().detailWindow()->windowTitle(), "Files of OSX/Olyx.A");
    EXPECT_EQ(detailRows(list), (std::vector<std::string>{"www.google.com.tstart.plist: infected",
                                                          "startp: infected"}));
    button("closeDetailButton")->click();

    // After a new scan, the threat chosen in the tree (by keyboard, no click) is the one shown.
    scanNow();
    auto* tree = find<QTreeView>("trojanOutlineView");
    tree->setCurrentIndex(tree->model()->index(1, 0));
    button("showDetailButton")->click();
    EXPECT_EQ(detailRows(list),
              (std::vector<std::string>{"com.apple.PubSabAgent.plist: infected",
                                        "com.apple.PubSabAgent.pfile: infected"}));
    EXPECT_EQ(app().detailWindow()->windowTitle(), "Files of OSX/Sabpab.A");
    button("closeDetailButton")->click();
}

TEST_F(ScanFlowTest, SuspectListsAreShownInWordsAndLeftInPlace) {
    // Named like Sabpab's list, but it starts a program no description of Sabpab names.
    put("/Library/LaunchAgents/com.apple.PubSabAgent.plist", launchPlist("/usr/local/bin/pubsub"));
    const std::string suspect = host("/Library/LaunchAgents/com.apple.PubSabAgent.plist");
    // With the English table, so the count reads in the singular.
    QTranslator english;
    ASSERT_TRUE(english.load(":/i18n/dezizavure_en.qm"));
    QCoreApplication::installTranslator(&english);
    app().window()->show();
    scanNow();
    ASSERT_TRUE(isShownInWindow("suspectView"));
    EXPECT_EQ(label("suspectTitle")->text(), "1 list looks like a trojan's and is left in place");
    auto* list = find<QListWidget>("suspectList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              suspect +
                  "\n    Starts /usr/local/bin/pubsub, a program no description of OSX/Sabpab.A "
                  "names. Left in place: it may be a new form of the trojan or a program of your "
                  "own.");
    EXPECT_TRUE(label("suspectNextStep")->text().startsWith("Next: if you did not set these up"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name),
              label("suspectTitle")->text());
    saveScreenshot(app().window(), "main-suspects");
    QCoreApplication::removeTranslator(&english);

    // Beside a real infection the block stays through the removal, and the list is untouched.
    infect();
    scanNow();
    EXPECT_TRUE(isShownInWindow("suspectView"));
    removeNow();
    EXPECT_TRUE(isShownInWindow("suspectView"));
    EXPECT_TRUE(std::filesystem::exists(suspect));
    // A scan of a clean target has none to show.
    std::filesystem::remove(suspect);
    scanNow();
    EXPECT_FALSE(isShownInWindow("suspectView"));
}

TEST_F(ScanFlowTest, RemoveCleansTheVolumeAndSaysSo) {
    infect();
    scanNow();
    removeNow();
    EXPECT_EQ(label("resultText")->text(), "clean End");
    EXPECT_EQ(bottomPanel(), find("scanEndBottimView2"));
    EXPECT_FALSE(isShownInWindow("alertTrojanView"));
    // The account takes the place of the status picture.
    EXPECT_FALSE(label("scanImageView")->isVisibleTo(app().window()));
    EXPECT_TRUE(isShownInWindow("problemView"));
    EXPECT_FALSE(std::filesystem::exists(host("/Library/Application Support/google/startp")));
    EXPECT_FALSE(
        std::filesystem::exists(host("~/Library/LaunchAgents/com.apple.PubSabAgent.plist")));
    auto calls = recorder.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), (std::vector<std::string>{"unsetenv", "DYLD_INSERT_LIBRARIES"}));
    // The originals went to the store the app was given, never the machine's.
    ASSERT_TRUE(app().lastClean()->quarantineEntry);
    EXPECT_TRUE(std::filesystem::is_directory(
        tree / ("quarantine/" + *app().lastClean()->quarantineEntry)));
    // The account: totals, each path with its outcome, and the next step.
    EXPECT_EQ(label("problemTitle")->text(), "Removed 4 files");
    // Work done is said in the window's own colour, not the warning's.
    EXPECT_FALSE(label("problemTitle")->styleSheet().contains("#7a3b00"));
    // Each row says the threat, the file, what became of it and, had it stayed, why.
    const auto rows = accountRows();
    EXPECT_TRUE(contains(rows, "OSX/Olyx.A | " +
                                   host("/Library/Application Support/google/startp") +
                                   " | Moved to quarantine | "));
    EXPECT_TRUE(contains(rows, "OSX/Sabpab.A | " +
                                   host("~/Library/LaunchAgents/com.apple.PubSabAgent.plist") +
                                   " | Stopped | "));
    EXPECT_TRUE(contains(rows, " | DYLD_INSERT_LIBRARIES | Unset for every service | "));
    // Nothing stayed, so no column waits for a reason; the table is called by its title.
    EXPECT_TRUE(find<QTreeView>("accountView")->isColumnHidden(3));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find("accountView"))->text(QAccessible::Name),
              "Removed 4 files");
    EXPECT_FALSE(isShownInWindow("problemList"));
    EXPECT_TRUE(isShownInWindow("nextStepText"));
    EXPECT_TRUE(label("nextStepText")->text().startsWith("Next: restart the Mac"));
    EXPECT_TRUE(isShownInWindow("quarantineText"));
    EXPECT_TRUE(isShownInWindow("restoreButton"));
    // Details now say what became of each file, with no size for a file that is gone.
    button("showDetailButton")->click();
    auto* list = find<QTreeView>("detailOutlineView");
    EXPECT_EQ(app().detailWindow()->windowTitle(), "What was done");
    EXPECT_TRUE(contains(detailRows(list), "startp: Moved to quarantine"));
    for (const auto& row : detailRows(list)) EXPECT_EQ(row.find("infected"), std::string::npos);
    EXPECT_EQ(list->model()->data(list->model()->index(0, 2)).toString(), "");
    saveScreenshot(app().detailWindow(), "detail-sheet-cleaned");
    button("closeDetailButton")->click();

    // What the feedback needs stays: the infection flag and the paths of that scan.
    EXPECT_TRUE(app().existAnti());
    EXPECT_EQ(app().scanResultDictionary()->size(), 2u);
    saveScreenshot(app().window(), "main-cleaned");

    // A scan after the removal finds nothing and keeps the last infected result.
    scanNow();
    EXPECT_EQ(label("resultText")->text(), "No torjan");
    EXPECT_EQ(app().scanResultDictionary()->size(), 2u);
    EXPECT_TRUE(app().trojanItemDict().isEmpty());
    // The threat tree still lists the snapshot, now with no items behind it.
    auto* tree = find<QTreeView>("trojanOutlineView")->model();
    EXPECT_EQ(tree->data(tree->index(0, 1)).toString(), "Infection of 0 files");
}

TEST_F(ScanFlowTest, ARemovalWhereNoLaunchdRunsNeitherFailsToUnloadNorAdvisesARestart) {
    // A Mac disk, or a system without launchd: no program is there to stop the jobs.
    settings.target = Session::Target(root, {home});
    infect();
    scanNow();
    removeNow();
    EXPECT_EQ(label("resultText")->text(), "clean End");
    EXPECT_EQ(label("nextStepText")->text(),
              "Next: press Scan again to see that nothing came back.");
    for (const auto& line : accountRows()) {
        EXPECT_EQ(line.find("launchctl"), std::string::npos) << line;
        EXPECT_EQ(line.find("Not stopped"), std::string::npos) << line;
    }
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_TRUE(label("targetNote")->isVisibleTo(app().window()));
}

TEST_F(ScanFlowTest, FailedRemovalNeverSaysCleanEndAndListsWhatStayed) {
    // /Library leads off the volume, so the program behind the service cannot be deleted.
    TestSupport::TempTree outside;
    outside.write("launched", "host file");
    std::filesystem::create_directories(host("/"));
    std::filesystem::create_directory_symlink(outside.path(), host("/Library"));
    put("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist", launchPlist("/Library/launched"));
    scanNow();
    ASSERT_TRUE(app().existAnti());
    removeNow();

    EXPECT_NE(label("resultText")->text(), "clean End");
    // The program stayed, and so did the list that starts it: the next scan finds both again.
    EXPECT_EQ(label("resultText")->text(), "2 files could not be removed");
    ASSERT_TRUE(isShownInWindow("problemView"));
    // What went (nothing) and what stayed, first in the list, and what to do next.
    EXPECT_EQ(label("problemTitle")->text(), "Nothing was removed\nThese files are still there:");
    EXPECT_TRUE(label("problemTitle")->styleSheet().contains("#7a3b00"));
    // The program's own reason offers nothing to do; its list's says when it can go.
    EXPECT_EQ(label("nextStepText")->text(),
              "Next: once its program is removed, clean again; then press Scan again.");
    const auto rows = accountRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE(rows[0].find(" | " + host("/Library/launched") + " | Still there | "),
              std::string::npos)
        << rows[0];
    EXPECT_NE(rows[1].find(" | " + host("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist") +
                           " | Still there | "),
              std::string::npos)
        << rows[1];
    // Each reason is the step's own, not a generic word.
    for (int row : {0, 1}) {
        EXPECT_FALSE(rows[row].ends_with(" | could not be removed"));
        EXPECT_EQ(rows[row].find("found again"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "launched"));
    saveScreenshot(app().window(), "main-removal-failed");

    // The next scan starts afresh: the problem list goes while scanning.
    button("scanButton")->click();
    EXPECT_FALSE(isShownInWindow("problemView"));
    EXPECT_TRUE(waitUntil([this] { return button("scanButton")->isEnabled(); }));
}

// One immutable program keeps its own threat: the rest goes, and the window names the flag and
// the command that lifts it, never rights the administrator already has.
TEST_F(ScanFlowTest, AnImmutableProgramStaysWithItsListAndTheRestIsRemoved) {
    put("/Library/LaunchDaemons/d.plist", launchPlist("/Library/.daemon"));
    const std::string program = put("/Library/.daemon", "program");
    put("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist", launchPlist("/Library/.other"));
    put("/Library/.other", "other program");
    TestSupport::ImmutableFlag immutable(program);
    if (!immutable.set()) GTEST_SKIP() << immutable.why();
    scanNow();
    removeNow();

    EXPECT_FALSE(std::filesystem::exists(host("/Library/.other")));
    EXPECT_TRUE(std::filesystem::exists(program));
    EXPECT_TRUE(std::filesystem::exists(host("/Library/LaunchDaemons/d.plist")));
    EXPECT_EQ(label("resultText")->text(), "2 files could not be removed");
    EXPECT_EQ(label("nextStepText")->text(),
              QString::fromStdString("Next: remove the immutable flag: chattr -i " + program +
                                     "; once its program is removed, clean again; then press "
                                     "Scan again."));
    const auto rows = accountRows();
    for (const auto& row : rows) EXPECT_EQ(row.find("dministrator"), std::string::npos) << row;
    EXPECT_EQ(rows.front(),
              "OSX/Flashback | " + program + " | Still there | " + program + " is immutable")
        << rows.front();
    EXPECT_FALSE(label("problemTitle")->text().contains("dministrator"));
    saveScreenshot(app().window(), "main-removal-immutable");
}

// What the account table shows, in English and in German: the threat, the file, what became of
// it and why, for a removal that kept one immutable program (and its list) and took the rest.
TEST_F(ScanFlowTest, TheAccountTableSaysWhatBecameOfEachFileInTheWindowsLanguage) {
    put("/Library/LaunchDaemons/d.plist", launchPlist("/Library/.daemon"));
    const std::string program = put("/Library/.daemon", "program");
    TestSupport::ImmutableFlag immutable(program);
    if (!immutable.set()) GTEST_SKIP() << immutable.why();
    const std::string startp = host("/Library/Application Support/google/startp");
    struct Language {
        const char* locale;
        std::vector<std::string> headers;
        std::string title;
        std::string stayed;
        std::string moved;
    };
    for (const Language& language :
         {Language{"en_US",
                   {"Threat", "File", "What became of it", "Why"},
                   "Removed 4 files These files are still there:",
                   "OSX/Flashback | " + program + " | Still there | " + program + " is immutable",
                   "OSX/Olyx.A | " + startp + " | Moved to quarantine | "},
          Language{"de_DE",
                   {"Bedrohung", "Datei", "Was damit geschah", "Warum"},
                   "4 Dateien entfernt Diese Dateien sind noch da:",
                   "OSX/Flashback | " + program + " | Noch vorhanden | " + program +
                       " ist unveränderlich",
                   "OSX/Olyx.A | " + startp + " | In die Quarantäne verschoben | "}}) {
        SCOPED_TRACE(language.locale);
        WindowLanguage words(language.locale);
        ASSERT_TRUE(words.loaded());
        // The same infection each time: the removal before took it.
        infect();
        resetApp();
        app().window()->resize(760, 520);
        app().window()->show();
        scanNow();
        removeNow();
        ASSERT_TRUE(isShownInWindow("accountView"));
        auto* table = find<QTreeView>("accountView");
        auto* model = table->model();
        std::vector<std::string> headers;
        for (int column = 0; column < model->columnCount(); ++column) {
            headers.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
        }
        EXPECT_EQ(headers, language.headers);
        const auto rows = accountRows();
        ASSERT_FALSE(rows.empty());
        // What stayed leads, with the obstacle's own words; what went follows.
        EXPECT_EQ(rows.front(), language.stayed);
        EXPECT_TRUE(contains(rows, language.moved));
        EXPECT_FALSE(table->isColumnHidden(3));
        // The table is called by its title; every cell reads its whole text, the file its path.
        auto* spoken = QAccessible::queryAccessibleInterface(table);
        EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), language.title);
        auto* cells = spoken->tableInterface();
        ASSERT_NE(cells, nullptr);
        ASSERT_NE(cells->cellAt(0, 1), nullptr);
        EXPECT_EQ(cells->cellAt(0, 1)->text(QAccessible::Name).toStdString(), program);
        EXPECT_EQ(model->data(model->index(0, 1), Qt::ToolTipRole).toString().toStdString(),
                  program);
        saveScreenshot(app().window(), std::string("main-account-table-") + language.locale);
    }
}

// A narrow file column keeps the file's name and the end of its folder, where the user's name is;
// what gives way is the start of the folder.
TEST(KuPathCellDelegateTest, TheNameAndTheEndOfTheFolderStayInSight) {
    const QFontMetrics metrics(QApplication::font());
    const QString path = "/media/mac-disk-of-the-office/Users/alice/Library/LaunchAgents/x.plist";
    EXPECT_EQ(KuPathCellDelegate::shownText(path, metrics, 2000),
              "x.plist \u2014 /media/mac-disk-of-the-office/Users/alice/Library/LaunchAgents");
    const int narrow = metrics.horizontalAdvance("x.plist \u2014 \u2026alice/Library/LaunchAgents");
    const QString shown = KuPathCellDelegate::shownText(path, metrics, narrow);
    EXPECT_TRUE(shown.startsWith("x.plist \u2014 \u2026")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/Library/LaunchAgents")) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), narrow);
    // No room for a folder's name: the name alone, never a stub such as "x.plist — …ts".
    EXPECT_EQ(
        KuPathCellDelegate::shownText(path, metrics, metrics.horizontalAdvance("x.plist — …ts")),
        "x.plist");
    EXPECT_EQ(KuPathCellDelegate::shownText("/x.plist", metrics, 2000), "x.plist \u2014 /");
    EXPECT_EQ(KuPathCellDelegate::shownText("DYLD_INSERT_LIBRARIES", metrics, 2000),
              "DYLD_INSERT_LIBRARIES");
}

// The results grow with the window: a larger window shows more rows of a long account.
TEST_F(ScanFlowTest, TheAccountTableGrowsWithTheWindow) {
    for (int n = 0; n < 30; ++n) {
        const std::string name = "/Library/.p" + std::to_string(n);
        put("/Library/LaunchDaemons/d" + std::to_string(n) + ".plist", launchPlist(name));
        put(name, "program");
    }
    app().window()->show();
    scanNow();
    removeNow();
    auto* table = find<QTreeView>("accountView");
    ASSERT_GT(table->model()->rowCount(), 20);
    const auto rowsShown = [&] {
        QCoreApplication::processEvents();
        return table->viewport()->height() / table->sizeHintForRow(0);
    };
    app().window()->resize(app().window()->minimumSize());
    const int small = rowsShown();
    saveScreenshot(app().window(), "main-account-smallest");
    app().window()->resize(app().window()->minimumWidth() + 200,
                           app().window()->minimumHeight() + 400);
    EXPECT_GE(rowsShown(), small + 10);
    EXPECT_GT(small, 4);
}

// A restore counts the lists it put back apart from the files: a repaired list is no file.
TEST_F(ScanFlowTest, ARestoreCountsRepairedListsApartFromFiles) {
    put("/Applications/Safari.app/Contents/Info.plist",
        TestSupport::binaryPlistFromXml(TestSupport::xmlPlist(
            "<key>CFBundleName</key><string>Safari</string><key>LSEnvironment</key>"
            "<dict><key>DYLD_INSERT_LIBRARIES</key><string>/Library/.a.dylib</string></dict>")));
    const std::string environment =
        put("~/.MacOSX/environment.plist",
            TestSupport::xmlPlist("<key>DYLD_INSERT_LIBRARIES</key><string>~/.b.dylib</string>"
                                  "<key>LANG</key><string>cs_CZ</string>"));
    put("/Library/.a.dylib", "lib");
    put("~/.b.dylib", "lib");
    for (const auto& [locale, said] : std::vector<std::pair<const char*, const char*>>{
             {"en_US", "Restored 2 files and 2 lists"},
             {"de_DE", "2 Dateien und 2 Listen wiederhergestellt"}}) {
        SCOPED_TRACE(locale);
        WindowLanguage words(locale);
        resetApp();
        app().window()->resize(760, 520);
        app().window()->show();
        scanNow();
        removeNow();
        EXPECT_EQ(label("problemTitle")->text().toStdString(),
                  QString(locale) == "en_US" ? "Removed 2 files, repaired 2 lists"
                                             : "2 Dateien entfernt, 2 Listen repariert");
        button("restoreButton")->click();
        ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
        EXPECT_EQ(app().lastRestore()->restored.size(), 4u);
        EXPECT_EQ(label("resultText")->text().toStdString(), said);
        bool listed = false;
        for (const auto& row : accountRows()) {
            listed = listed || row.starts_with("OSX/Flashback | " + environment + " | ");
        }
        EXPECT_TRUE(listed);
        saveScreenshot(app().window(), std::string("main-restored-lists-") + locale);
    }
}

TEST_F(ScanFlowTest, RestoreRunsOffTheWindowAndPutsTheOriginalsBack) {
    infect();
    scanNow();
    removeNow();
    ASSERT_TRUE(app().lastClean()->quarantineEntry);
    button("restoreButton")->click();
    // The restore runs on the worker: the window is back in the event loop while it works.
    EXPECT_TRUE(app().isWorking());
    EXPECT_FALSE(button("scanButton")->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));

    ASSERT_TRUE(app().lastRestore());
    EXPECT_FALSE(app().lastRestore()->error);
    EXPECT_TRUE(app().lastRestore()->refused.empty());
    EXPECT_EQ(app().lastRestore()->entryIds,
              std::vector<std::string>{*app().lastClean()->quarantineEntry});
    EXPECT_EQ(std::filesystem::file_size(host("/Library/Application Support/google/startp")),
              3000u);
    EXPECT_TRUE(
        std::filesystem::exists(host("~/Library/LaunchAgents/com.apple.PubSabAgent.plist")));
    EXPECT_EQ(label("resultText")->text(), "Restored 4 files");
    // That removal is undone: nothing is left to restore.
    EXPECT_FALSE(isShownInWindow("restoreButton"));
    EXPECT_TRUE(button("scanButton")->isEnabled());
    EXPECT_TRUE(contains(
        accountRows(),
        "OSX/Olyx.A | " + host("/Library/Application Support/google/startp") + " | Restored | "));
    saveScreenshot(app().window(), "main-restored");

    // The trojans are back, and the next scan finds them.
    scanNow();
    EXPECT_TRUE(isShownInWindow("alertTrojanView"));
    EXPECT_FALSE(isShownInWindow("quarantineText"));
}

TEST_F(ScanFlowTest, TheUndoStaysAfterANewScanAndAfterTheAppStartsAgain) {
    infect();
    scanNow();
    removeNow();
    const std::string entry = *app().lastClean()->quarantineEntry;
    scanNow();
    EXPECT_TRUE(isShownInWindow("restoreButton"));
    resetApp();
    // A new window on the same target and store offers the same removal, and says when it ran.
    ASSERT_TRUE(waitUntil([this] { return isShownInWindow("restoreButton"); }));
    EXPECT_TRUE(label("quarantineText")->text().contains("can be undone"));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(label("quarantineText"))->text(QAccessible::Name),
        label("quarantineText")->text());
    saveScreenshot(app().window(), "main-undo-after-restart");
    button("restoreButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
    ASSERT_TRUE(app().lastRestore());
    EXPECT_EQ(app().lastRestore()->entryIds, std::vector<std::string>{entry});
    EXPECT_EQ(std::filesystem::file_size(host("/Library/Application Support/google/startp")),
              3000u);
    EXPECT_TRUE(waitUntil([this] { return !isShownInWindow("restoreButton"); }));
}

TEST_F(ScanFlowTest, RestoreRefusesAPathThatIsThereAgainAndSaysWhy) {
    infect();
    scanNow();
    removeNow();
    // Someone put a file of their own where the program was.
    put("/Library/Application Support/google/startp", "mine");
    // With the English table, so the count reads in the singular.
    QTranslator english;
    ASSERT_TRUE(english.load(":/i18n/dezizavure_en.qm"));
    QCoreApplication::installTranslator(&english);
    button("restoreButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));

    EXPECT_EQ(label("resultText")->text(), "1 file could not be restored");
    EXPECT_EQ(label("problemTitle")->text(), "What was restored");
    saveScreenshot(app().window(), "main-restore-refused");
    QCoreApplication::removeTranslator(&english);
    EXPECT_TRUE(contains(accountRows(), "OSX/Olyx.A | " +
                                            host("/Library/Application Support/google/startp") +
                                            " | Not restored | exists"));
    EXPECT_EQ(std::filesystem::file_size(host("/Library/Application Support/google/startp")), 4u);
}

TEST_F(ScanFlowTest, RestoreSaysSoWhenTheStoreIsGone) {
    infect();
    scanNow();
    removeNow();
    std::filesystem::remove_all(tree / "quarantine");
    button("restoreButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
    EXPECT_EQ(label("resultText")->text(), "Nothing was restored");
    ASSERT_TRUE(app().lastRestore()->error);
    EXPECT_EQ(accountRows().size(), 1u);
}

TEST_F(ScanFlowTest, OtherViewsAndColumnsGetNothing) {
    infect();
    scanNow();
    QTreeView stranger;
    EXPECT_EQ(app().numberOfChildrenOfItem(&stranger, {}), 0);
    EXPECT_FALSE(app().child(&stranger, 0, {}).isValid());
    EXPECT_FALSE(app().child(find<QTreeView>("trojanOutlineView"), 7, {}).isValid());
    KuTableColumn column("other");
    EXPECT_FALSE(app()
                     .objectValueForTableColumn(find<QTreeView>("trojanOutlineView"), &column,
                                                QString("OSX/Olyx.A"))
                     .isValid());
    KuCellAppearance cell;
    app().willDisplayCell(&stranger, /*drawsWithImageTextCell=*/false, cell, &column, {});
    EXPECT_FALSE(cell.isOffsetX);
    app().willDisplayCell(&stranger, /*drawsWithImageTextCell=*/true, cell, &column, {});
    EXPECT_TRUE(cell.isOffsetX);
    EXPECT_TRUE(cell.image.isNull());
}

}  // namespace

namespace {

// Places the engine says it could not examine (no rights, an I/O error, ...).
class IncompleteScanTest : public AppFixture {
  protected:
    // Two lists the scan cannot read: pipes where property lists should be.
    IncompleteScanTest() {
        for (const char* name : {"a.plist", "b.plist"}) {
            std::filesystem::create_directories(host("/Library/LaunchDaemons"));
            ::mkfifo(host(std::string("/Library/LaunchDaemons/") + name).c_str(), 0644);
        }
    }
};

TEST_F(IncompleteScanTest, ScanThatCouldNotLookEverywhereIsNeverReportedClean) {
    scanNow();
    EXPECT_NE(label("resultText")->text(), "No torjan");
    EXPECT_EQ(label("resultText")->text(), "Scan incomplete");
    ASSERT_TRUE(isShownInWindow("problemView"));
    EXPECT_EQ(label("problemTitle")->text(), "2 places could not be examined");
    auto* problems = find<QListWidget>("problemList");
    ASSERT_EQ(problems->count(), 2);
    EXPECT_EQ(problems->item(0)->text().toStdString(),
              host("/Library/LaunchDaemons/a.plist") + "\n    not a regular file");
    saveScreenshot(app().window(), "main-scan-incomplete");

    // After a removal that went well, the unexamined places are still listed.
    infect();
    scanNow();
    removeNow();
    EXPECT_EQ(label("resultText")->text(), "clean End");
    EXPECT_TRUE(isShownInWindow("problemView"));
    // They follow what was done in the same table, with no threat, and say why.
    const auto rows = accountRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], " | " + host("/Library/LaunchDaemons/a.plist") +
                                         " | Not examined | not a regular file");
    EXPECT_TRUE(label("problemTitle")->styleSheet().contains("#7a3b00"));
}

// The engine reports its reasons as codes, which the window words in its own language.
TEST_F(IncompleteScanTest, ReasonsAreWordedInTheWindowsLanguage) {
    QTranslator german;
    ASSERT_TRUE(german.load(":/i18n/dezizavure_de.qm"));
    QCoreApplication::installTranslator(&german);
    scanNow();
    EXPECT_EQ(label("problemTitle")->text(), "2 Orte konnten nicht geprüft werden");
    auto* problems = find<QListWidget>("problemList");
    ASSERT_EQ(problems->count(), 2);
    EXPECT_EQ(problems->item(0)->text().toStdString(),
              host("/Library/LaunchDaemons/a.plist") + "\n    keine gewöhnliche Datei");
    saveScreenshot(app().window(), "main-scan-incomplete-de");
    QCoreApplication::removeTranslator(&german);
}

}  // namespace

namespace {

// The pictures in the README: the window as a person sees it, with the English string table that
// the app loads at start (the other tests read the keys themselves).
class ReadmePicturesTest : public AppFixture {
  protected:
    ReadmePicturesTest() {
        EXPECT_TRUE(loadStringTable(english, QLocale("en")));
        QCoreApplication::installTranslator(&english);
    }
    ~ReadmePicturesTest() override { QCoreApplication::removeTranslator(&english); }

    QTranslator english;
};

TEST_F(ReadmePicturesTest, InfectedCleanedFailedAndRestored) {
    infect();
    scanNow();
    EXPECT_TRUE(find<QTextEdit>("textView")->toPlainText().startsWith("4 infected files found"));
    saveScreenshot(app().window(), "readme-main-infected");
    removeNow();
    EXPECT_NE(label("resultText")->text(), "clean End");
    saveScreenshot(app().window(), "readme-main-cleaned");
    button("restoreButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
    saveScreenshot(app().window(), "readme-main-restored");

    // /Library leads off the volume, so the program behind the service cannot be deleted.
    TestSupport::TempTree outside;
    outside.write("launched", "host file");
    std::filesystem::remove_all(host("/Library"));
    std::filesystem::create_directory_symlink(outside.path(), host("/Library"));
    put("~/Library/LaunchAgents/com.apple.FolderActionsxl.plist", launchPlist("/Library/launched"));
    scanNow();
    removeNow();
    saveScreenshot(app().window(), "readme-main-removal-failed");
}

}  // namespace

namespace {

using WorkerLossTest = AppFixture;

// The worker went away in the middle of a removal (killed, or the machine ran out of memory): the
// window cannot know what was changed, so it says so and never shows the removal as done.
TEST_F(WorkerLossTest, AWorkerKilledMidCleanIsSaidAndNeverShownAsClean) {
    if (std::getenv("DEZI_APP_TEST_WORKER_HOST")) GTEST_SKIP() << "runs its own worker";
    infect();
    settings.privilegedWorkerCommand =
        QStringList{"/usr/bin/python3", DEZI_TEST_PEERS_DIR "/dying-worker.py"} +
        workerHostCommand(DEZI_WORKER_TEST_HOST);
    for (const auto& [locale, said] : std::vector<std::pair<const char*, const char*>>{
             {"en_US", "The administrator part of DeziZavure ended"},
             {"de_DE", "Der Administratorteil von DeziZavure wurde beendet"}}) {
        SCOPED_TRACE(locale);
        QTranslator table;
        ASSERT_TRUE(loadStringTable(table, QLocale(locale)));
        QCoreApplication::installTranslator(&table);
        resetApp();
        scanNow();
        ASSERT_TRUE(isShownInWindow("alertTrojanView"));
        button("removeButton")->click();
        ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
        const QString result = label("resultText")->text();
        EXPECT_EQ(result, QString::fromUtf8(said));
        // What it means and what to do next are said below it, in the window's language.
        const bool english = QString(locale) == "en_US";
        EXPECT_TRUE(label("problemTitle")->text().startsWith(english ? "It ended" : "Er endete"));
        EXPECT_TRUE(label("nextStepText")->text().startsWith(english ? "Next: start" : "Als N"));
        EXPECT_FALSE(button("scanButton")->isEnabled());
        EXPECT_FALSE(isShownInWindow("restoreButton"));
        EXPECT_TRUE(exists("/Library/Application Support/google/startp"));
        saveScreenshot(app().window(), std::string("main-worker-lost-") + locale);
        QCoreApplication::removeTranslator(&table);
    }
}

}  // namespace
