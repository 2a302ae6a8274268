// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Each flow of the window with only the windows it fills: no controller, no session.
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "Application/KuThreatTree.h"
#include "Application/KuUpdateAndFeedBack.h"
#include "Application/windows/KuDetailWindow.h"
#include "Application/windows/KuFeedBackWindow.h"
#include "Application/windows/KuMainWindow.h"
#include "MakerService.h"

namespace {

QString cell(const QTreeView* view, int row, int column) {
    const QAbstractItemModel* model = view->model();
    return model->data(model->index(row, column)).toString();
}

TEST(ThreatTreeAloneTest, ListsEachThreatAndShowsTheChosenOnesFilesInTheSheet) {
    KuMainWindow mainWindow;
    auto* sheet = new KuDetailWindow(&mainWindow);
    auto desktop = std::make_shared<RecordingDesktop>();
    KuThreatTree tree(mainWindow, *sheet, desktop);

    const std::string agent =
        "/Volumes/Mac/Users/alice/Library/LaunchAgents/com.apple.DockActions.plist";
    tree.showThreats(Session::ThreatListing{
        {{"OSX/Flashback.K", {"/Volumes/Mac/Users/alice/.jupdate", "/Volumes/Mac/tmp/.sysenter"}},
         {"OSX/Olyx.A", {agent}}},
        {}});
    QTreeView* threats = mainWindow.threatView();
    ASSERT_EQ(threats->model()->rowCount(), 2);
    EXPECT_EQ(cell(threats, 0, 0), "OSX/Flashback.K");
    EXPECT_EQ(cell(threats, 0, 1), "Infection of 2 files");

    // The second threat's row: the sheet names it and lists its one file, chosen, so "Show in
    // file manager" reveals it at once.
    tree.outlineViewButtonAction(1);
    EXPECT_EQ(sheet->windowTitle(), "Files of OSX/Olyx.A");
    QTreeView* files = sheet->outlineView();
    ASSERT_EQ(files->model()->rowCount(), 1);
    EXPECT_EQ(cell(files, 0, 0), "com.apple.DockActions.plist");
    EXPECT_EQ(files->selectionModel()->selectedRows().size(), 1);
    tree.showFileInFinder();
    EXPECT_EQ(desktop->revealedFiles, std::vector<QString>{QString::fromStdString(agent)});
    tree.closeDetailWindow();

    // Before the next scan nothing of the last one is listed.
    tree.clear();
    EXPECT_TRUE(tree.trojanItemDict().isEmpty());
    EXPECT_EQ(sheet->windowTitle(), "Infected files");
    EXPECT_EQ(files->model()->rowCount(), 0);
}

TEST(UpdateAndFeedBackAloneTest, ANewerVersionIsOfferedAndItsButtonOpensTheProductPage) {
    MakerService maker;
    const KuFeedBackManager manager({.serviceBase = maker.base(),
                                     .systemInfo = {},
                                     .timeout = std::chrono::seconds(5),
                                     .allowPlainHttpFeedback = true});
    KuMainWindow mainWindow;
    KuFeedBackWindow feedBackWindow;
    auto desktop = std::make_shared<RecordingDesktop>();
    const std::optional<ScanResult> nothingFound;
    int terminations = 0;
    KuUpdateAndFeedBack web(
        mainWindow, feedBackWindow,
        {&manager, desktop, [&terminations] { ++terminations; },
         [&nothingFound]() -> const std::optional<ScanResult>& { return nothingFound; }});
    auto* check = mainWindow.findChild<QPushButton*>("versionCheckButton");
    auto* said = mainWindow.findChild<QLabel*>("versionStatusText");
    ASSERT_TRUE(check && said);

    maker.setVersionReply({{"mode", "document"}, {"version", "1.10"}});
    web.versionCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isEnabled(); }, 10000));
    EXPECT_EQ(said->text(), "Version 1.10 is available");
    EXPECT_EQ(check->text(), "Do&wnload");

    // The same button now fetches it: the product page opens, and the service is not asked again.
    const auto asked = maker.state()["requests"].size();
    web.versionCheck();
    EXPECT_EQ(desktop->openedUrls, std::vector<QString>{KuUpdateAndFeedBack::kProductPage});
    EXPECT_EQ(maker.state()["requests"].size(), asked);
    EXPECT_EQ(terminations, 0);
}

}  // namespace
