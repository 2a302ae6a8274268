// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCloseEvent>
#include <QShortcut>
#include <QTranslator>

#include "AppFixture.h"
#include "KuInstanceGuard.h"

namespace {

using StartAndQuitTest = AppFixture;

TEST_F(StartAndQuitTest, UnprivilegedStartShowsOnlyTheWelcomeWindow) {
    settings.isPrivileged = [] { return false; };
    app();
    EXPECT_TRUE(app().welcomeWindow()->isVisible());
    EXPECT_TRUE(app().welcomeWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(app().welcomeWindow()->windowTitle(), "Welcome to DeziZavure");
    EXPECT_FALSE(app().window()->isVisible());
    auto* proceed = in<QPushButton>(app().welcomeWindow(), "continueButton");
    EXPECT_EQ(proceed->text(), "&Continue as administrator");
    EXPECT_EQ(proceed->shortcut(), QKeySequence("Alt+C"));
    saveScreenshot(app().welcomeWindow(), "welcome");

    // Reopening brings the welcome window back while it is shown.
    EXPECT_TRUE(app().applicationShouldHandleReopen());
    EXPECT_TRUE(app().welcomeWindow()->isVisible());
    EXPECT_FALSE(app().window()->isVisible());
}

TEST_F(StartAndQuitTest, EveryButtonHasAMnemonicAndAnAccessibleName) {
    app();
    struct Expected {
        const char* name;
        const char* text;
        const char* keys;
    };
    for (const auto& e :
         {Expected{"scanButton", "&Scan", "Alt+S"}, Expected{"removeButton", "&Remove", "Alt+R"},
          Expected{"showDetailButton", "&Details", "Alt+D"}}) {
        SCOPED_TRACE(e.name);
        auto* b = button(e.name);
        EXPECT_EQ(b->text(), e.text);
        EXPECT_EQ(b->shortcut(), QKeySequence(e.keys));
    }
    for (QWidget* top : {app().window(), app().welcomeWindow(), app().feedBackWindow(),
                         static_cast<QWidget*>(app().detailWindow())}) {
        for (auto* b : top->findChildren<QPushButton*>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->accessibleName().isEmpty());
            EXPECT_TRUE(b->text().contains('&'));
        }
    }
}

TEST_F(StartAndQuitTest, QuittingWithoutAnInfectionEndsAtOnce) {
    app();
    app().terminateApp();
    EXPECT_EQ(terminations, 1);
    // Also after a scan that found nothing, and through the window's close control.
    scanNow();
    app().window()->close();
    EXPECT_EQ(terminations, 2);
    EXPECT_FALSE(app().feedBackWindow()->isVisible());
}

TEST_F(StartAndQuitTest, QuittingAfterAnInfectionOffersFeedbackOnceThenEnds) {
    infect();
    scanNow();
    auto* quit = app().window()->findChild<QShortcut*>();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->key(), QKeySequence(QKeySequence::Quit));
    emit quit->activated();

    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(app().window()->isVisible());
    EXPECT_TRUE(app().feedBackWindow()->isVisible());
    EXPECT_TRUE(app().feedBackWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(app().existAnti());
    saveScreenshot(app().feedBackWindow(), "feedback");

    // Reopening brings the main window back; a second quit ends at once.
    app().closeFeedBackWindow();
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(app().applicationShouldHandleReopen());
    EXPECT_TRUE(app().window()->isVisible());
    app().terminateApp();
    EXPECT_EQ(terminations, 1);
}

TEST_F(StartAndQuitTest, ClosingTheFeedbackWindowByItsCloseControlEnds) {
    infect();
    scanNow();
    app().terminateApp();
    ASSERT_TRUE(app().feedBackWindow()->isVisible());
    app().feedBackWindow()->close();
    EXPECT_EQ(terminations, 1);
}

TEST_F(StartAndQuitTest, CleanEndPresentsTheFeedbackAsASheetThatClosesWithoutEnding) {
    infect();
    scanNow();
    app().cleanEnd();
    EXPECT_TRUE(app().feedBackWindow()->isVisible());
    EXPECT_EQ(app().feedBackWindow()->windowModality(), Qt::WindowModal);
    button("closeFeedBackButton")->click();
    EXPECT_FALSE(app().feedBackWindow()->isVisible());
    EXPECT_EQ(app().feedBackWindow()->windowModality(), Qt::NonModal);
    EXPECT_EQ(terminations, 0);
}

TEST_F(StartAndQuitTest, GermanTableTranslatesTheKeysAndTheHomePage) {
    QTranslator german;
    ASSERT_TRUE(german.load(":/i18n/dezizavure_de.qm"));
    QCoreApplication::installTranslator(&german);
    app();
    scanNow();
    EXPECT_EQ(label("resultText")->text(), "Keine Trojaner gefunden");
    button("homePageButton")->click();
    EXPECT_EQ(desktop->openedUrls, std::vector<QString>{"http://www.tolvane.com/de/"});
    QCoreApplication::removeTranslator(&german);

    QTranslator english;
    ASSERT_TRUE(english.load(":/i18n/dezizavure_en.qm"));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(QCoreApplication::translate("KuAppDelegate", "No torjan"), "No trojans found");
    EXPECT_EQ(QCoreApplication::translate("KuAppDelegate", "clean End"), "Cleaning finished");
    QCoreApplication::removeTranslator(&english);
}

}  // namespace

namespace {

TEST(KuInstanceGuardTest, SecondStartHandsTheReopenToTheRunningInstance) {
    TestSupport::TempTree tree;
    const QString name = QString::fromStdString(tree / "instance.socket");
    KuInstanceGuard running(name);
    int reopens = 0;
    QObject::connect(&running, &KuInstanceGuard::reopenRequested, [&] { ++reopens; });
    ASSERT_FALSE(running.handOverToRunningInstance());  // the first one listens

    // A second start meets the first one: it hands over and would end.
    KuInstanceGuard second(name);
    EXPECT_TRUE(second.handOverToRunningInstance());
    QTRY_COMPARE_WITH_TIMEOUT(reopens, 1, 5000);
}

TEST(KuInstanceGuardTest, SocketLeftByACrashedInstanceDoesNotBlockTheNextStart) {
    TestSupport::TempTree tree;
    const std::string leftover = tree.write("instance.socket", "");
    KuInstanceGuard next(QString::fromStdString(leftover));
    EXPECT_FALSE(next.handOverToRunningInstance());
    KuInstanceGuard after(QString::fromStdString(leftover));
    EXPECT_TRUE(after.handOverToRunningInstance());
}

}  // namespace
