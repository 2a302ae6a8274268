// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QShortcut>
#include <QTranslator>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QPlainTextEdit>
#include <functional>
#include <set>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppFixture.h"
#include "Application/KuInstanceGuard.h"
#include "Application/KuStringTable.h"
#include "Application/KuWorkerSession.h"

namespace {

using StartAndQuitTest = AppFixture;

TEST_F(StartAndQuitTest, UnprivilegedStartShowsOnlyTheWelcomeWindowReadyForTheKeyboard) {
    settings.isPrivileged = [] { return false; };
    app();
    EXPECT_TRUE(app().welcomeWindow()->isVisible());
    EXPECT_EQ(app().welcomeWindow()->windowTitle(), "Welcome to DeziZavure");
    EXPECT_FALSE(app().window()->isVisible());
    auto* proceed = in<QPushButton>(app().welcomeWindow(), "continueButton");
    EXPECT_EQ(proceed->text(), "&Continue as administrator");
    EXPECT_TRUE(proceed->isDefault());
    EXPECT_EQ(app().welcomeWindow()->focusWidget(), proceed);
    saveScreenshot(app().welcomeWindow(), "welcome");

    // Reopening brings the welcome window back while it is shown.
    EXPECT_TRUE(app().applicationShouldHandleReopen());
    EXPECT_TRUE(app().welcomeWindow()->isVisible());
    EXPECT_FALSE(app().window()->isVisible());
}

TEST_F(StartAndQuitTest, ElevationThatFailedSaysWhyAndTheWelcomeWindowStays) {
    using Stage = KuElevationFailure::Stage;
    struct Case {
        KuElevationFailure failure;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {{Stage::ToolsUnusable, ENOENT}, "(pkcheck, pkexec) cannot be run: No such file"},
        {{Stage::RightsNotGranted, 1}, "the system refused the request. Your account may not act"},
        {{Stage::RightsNotGranted, 2}, "no authentication agent is running. Log in to a desktop"},
        {{Stage::RightsNotGranted, 3}, "the password dialog was closed."},
        {{Stage::RightsNotGranted, 126}, "the password dialog was closed. Choose Try again"},
        {{Stage::RightsNotGranted, 127}, "or could not show its password dialog. Check that"},
        {{Stage::RightsNotGranted, -1},
         "could not check the request (status -1). Try again; if it keeps failing, ask an "
         "administrator to look at the system log."},
        {{Stage::LaunchFailed, 126}, "the password dialog was closed."},
        {{Stage::LaunchFailed, 127}, "the system refused the request, or could not show"},
        {{Stage::LaunchFailed, 1}, "could not be started with administrator rights (status 1)."},
    };
    std::optional<KuElevationFailure> answer;
    int attempts = 0;
    settings.isPrivileged = [] { return false; };
    settings.elevate = [&] {
        ++attempts;
        return answer;
    };
    settings.workerCommand = workerHostCommand(DEZI_WORKER_TEST_HOST);
    app();
    auto* proceed = in<QPushButton>(app().welcomeWindow(), "continueButton");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        answer = c.failure;
        proceed->click();
        EXPECT_TRUE(app().welcomeWindow()->isVisible());
        QString said = app().welcomeWindow()->refusal();
        EXPECT_TRUE(said.startsWith("Administrator rights were not granted: "))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        EXPECT_EQ(proceed->text(), "&Try again");
        EXPECT_EQ(terminations, 0);
    }
    EXPECT_EQ(attempts, static_cast<int>(cases.size()));
    answer = KuElevationFailure{Stage::RightsNotGranted, 3};
    proceed->click();
    saveScreenshot(app().welcomeWindow(), "welcome-refused");

    // Another try that gets the rights starts the worker, and once it answers the main window
    // takes over in this same process, which runs on as the user.
    answer.reset();
    proceed->click();
    EXPECT_TRUE(waitUntil([this] { return app().window()->isVisible(); }));
    EXPECT_FALSE(app().welcomeWindow()->isVisible());
    EXPECT_EQ(terminations, 0);
}

TEST_F(StartAndQuitTest, AWorkerThatPkexecRefusedToStartSaysWhyInTheWelcomeWindow) {
    settings.isPrivileged = [] { return false; };
    settings.elevate = [] { return std::optional<KuElevationFailure>(); };
    // pkexec ends with 127 when polkit refuses, 126 when the dialog was dismissed.
    for (const auto& [status, reason] : std::vector<std::pair<int, std::string>>{
             {127, "the system refused the request, or could not show its password dialog."},
             {126, "the password dialog was closed. Choose Try again"}}) {
        settings.workerCommand = {"/bin/sh", "-c", QString("exit %1").arg(status)};
        resetApp();
        auto* proceed = in<QPushButton>(app().welcomeWindow(), "continueButton");
        proceed->click();
        ASSERT_TRUE(waitUntil([this] { return app().welcomeWindow()->isVisible(); }));
        EXPECT_TRUE(app().welcomeWindow()->refusal().contains(QString::fromStdString(reason)));
        EXPECT_FALSE(app().window()->isVisible());
        EXPECT_TRUE(proceed->isEnabled());
    }
}

// After a refusal the welcome window is the active window again with the keyboard on its button
// for another try, and a screen reader finds the reason: the label is named by its sentence and
// the window describes itself with it, so it is read when the window comes back. Either way of
// being refused: polkit's answer before anything starts, or pkexec not starting the worker.
TEST_F(StartAndQuitTest, ARefusedElevationGivesTheKeyboardBackAndSaysWhyToAScreenReader) {
    settings.isPrivileged = [] { return false; };
    struct Case {
        const char* how;
        std::optional<KuElevationFailure> answer;
        QStringList workerCommand;
    };
    const std::vector<Case> cases = {
        {"polkit refused", KuElevationFailure{KuElevationFailure::Stage::RightsNotGranted, 3}, {}},
        {"pkexec did not start the worker", std::nullopt, {"/bin/sh", "-c", "exit 126"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        settings.elevate = [&c] { return c.answer; };
        settings.workerCommand = c.workerCommand;
        resetApp();
        KuWelcomeWindow* welcome = app().welcomeWindow();
        ASSERT_TRUE(waitUntil([welcome] { return welcome->isActiveWindow(); }));
        // Return presses the default button, as a keyboard user would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([welcome] { return !welcome->refusal().isEmpty(); }));
        auto* proceed = in<QPushButton>(welcome, "continueButton");
        EXPECT_TRUE(waitUntil([welcome] { return welcome->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), proceed);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(proceed)->text(QAccessible::Name),
                  "Try again");

        const QString sentence = welcome->refusal();
        EXPECT_TRUE(sentence.startsWith("Administrator rights were not granted: "));
        auto* reason = in<QLabel>(welcome, "refusalText");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(reason)->text(QAccessible::Name), sentence);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(welcome)->text(QAccessible::Description),
                  sentence);

        // Return again is the next try, on the button the keyboard rests on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([welcome] { return welcome->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), proceed);
    }
}

TEST_F(StartAndQuitTest, TheWelcomeWindowQuitsByButtonEscapeOrItsCloseControl) {
    settings.isPrivileged = [] { return false; };
    settings.elevate = [] { return std::optional<KuElevationFailure>(); };
    app();
    in<QPushButton>(app().welcomeWindow(), "quitButton")->click();
    EXPECT_EQ(terminations, 1);
    QTest::keyClick(app().welcomeWindow(), Qt::Key_Escape);
    EXPECT_EQ(terminations, 2);
    app().welcomeWindow()->close();
    EXPECT_EQ(terminations, 3);
}

// What a keyboard or screen-reader user needs of every window: every control named and
// described, one mnemonic per letter, a default button on each dialog, and a focus to start at.
TEST_F(StartAndQuitTest, EveryWindowServesTheKeyboardAndAScreenReader) {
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
    struct Window {
        QWidget* window;
        const char* defaultButton;
        const char* firstFocus;
    };
    for (const auto& w : {Window{app().window(), nullptr, "scanButton"},
                          Window{app().welcomeWindow(), "continueButton", "continueButton"},
                          Window{app().feedBackWindow(), "feedBackSubmitButton", "mailText"},
                          Window{app().detailWindow(), "closeDetailButton", nullptr}}) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        std::set<QKeySequence> mnemonics;
        for (auto* b : w.window->findChildren<QPushButton*>()) {
            if (b->window() != w.window) continue;  // a sheet's own buttons
            SCOPED_TRACE(b->objectName().toStdString());
            // A screen reader says the words the button shows, without the mnemonic's mark.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name),
                      QString(b->text()).remove('&'));
            EXPECT_TRUE(b->text().contains('&'));
            EXPECT_TRUE(mnemonics.insert(b->shortcut()).second) << "shared mnemonic";
            EXPECT_EQ(b->isDefault(), w.defaultButton && b->objectName() == w.defaultButton);
            EXPECT_NE(b->focusPolicy(), Qt::NoFocus);
        }
        for (auto* control : w.window->findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(w.window) ||
                control->window() != w.window) {
                continue;
            }
            if (qobject_cast<QAbstractScrollArea*>(control->parentWidget())) continue;
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty());
            if (!qobject_cast<QPushButton*>(control) || w.window != app().window()) {
                EXPECT_FALSE(control->accessibleDescription().isEmpty());
            }
        }
        if (w.firstFocus) {
            w.window->show();
            EXPECT_EQ(w.window->focusWidget()->objectName(), w.firstFocus);
            w.window->hide();
        }
    }
    // Tab leaves the message field rather than typing a tab into it.
    EXPECT_TRUE(in<QPlainTextEdit>(app().feedBackWindow(), "detailText")->tabChangesFocus());
}

// At any scale (the test also runs with QT_SCALE_FACTOR=2) the main window grows when a person
// makes it larger, the lists of results grow with it, and every pixel of it is painted.
TEST_F(StartAndQuitTest, TheMainWindowGrowsAndItsResultsWithIt) {
    QWidget* window = app().window();
    window->show();
    const QSize shape = window->size();
    const int listHeight = find("centerView")->height();
    window->resize(shape.width() + 300, shape.height() + 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(shape.width() + 300, shape.height() + 260));
    // Nearly all the new height goes to the results (rows that wrap may give a few pixels back).
    EXPECT_GE(find("centerView")->height(), listHeight + 250);
    // Never smaller than what its words need.
    window->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(window->width(), 600);
    EXPECT_GE(window->height(), 520);
    window->resize(shape.width() + 300, shape.height() + 260);
    QCoreApplication::processEvents();
    QImage picture = window->grab().toImage();
    int unpainted = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) unpainted += qAlpha(picture.pixel(x, y)) < 255;
    }
    EXPECT_EQ(unpainted, 0);
    saveScreenshot(window, "main-start");

    // The keyboard's place is seen on the header's buttons too.
    QApplication::setActiveWindow(window);
    auto* header = button("versionCheckButton");
    button("scanButton")->setFocus(Qt::TabFocusReason);
    const QImage unfocused = header->grab().toImage();
    header->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(header->hasFocus());
    QImage focused = header->grab().toImage();
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            changed += focused.pixel(x, y) != unfocused.pixel(x, y);
        }
    }
    // A ring all around: at least the button's outline in pixels.
    EXPECT_GT(changed, focused.width() + focused.height());
    saveScreenshot(window, "main-focus-on-header");
}

// The sheets grow with their windows: the list and the message take the room, and the buttons
// keep to the bottom right corner.
TEST_F(StartAndQuitTest, TheSheetsGrowTheirContentsWithThem) {
    struct Sheet {
        QWidget* window;
        const char* grows;
        const char* lastButton;
    };
    for (const Sheet& sheet :
         {Sheet{app().detailWindow(), "detailOutlineView", "closeDetailButton"},
          Sheet{app().feedBackWindow(), "detailText", "feedBackSubmitButton"}}) {
        SCOPED_TRACE(sheet.window->objectName().toStdString());
        sheet.window->show();
        QCoreApplication::processEvents();
        const QSize shape = sheet.window->size();
        auto* grows = sheet.window->findChild<QWidget*>(sheet.grows);
        ASSERT_NE(grows, nullptr);
        const QSize before = grows->size();
        sheet.window->resize(shape.width() + 300, shape.height() + 200);
        QCoreApplication::processEvents();
        EXPECT_GE(grows->width(), before.width() + 290);
        EXPECT_GE(grows->height(), before.height() + 190);
        auto* button = sheet.window->findChild<QWidget*>(sheet.lastButton);
        const QRect inWindow(button->mapTo(sheet.window, QPoint(0, 0)), button->size());
        EXPECT_GE(inWindow.right(), sheet.window->width() - 30);
        EXPECT_GE(inWindow.bottom(), sheet.window->height() - 30);
        sheet.window->hide();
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
    QShortcut* quit = nullptr;
    for (auto* shortcut : app().window()->findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence(QKeySequence::Quit)) quit = shortcut;
    }
    ASSERT_NE(quit, nullptr);
    emit quit->activated();

    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(app().window()->isVisible());
    EXPECT_TRUE(app().feedBackWindow()->isVisible());
    EXPECT_TRUE(app().feedBackWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(app().existAnti());
    saveScreenshot(app().feedBackWindow(), "feedback");

    // Reopening brings the main window back; a second quit ends at once.
    EXPECT_TRUE(app().applicationShouldHandleReopen());
    EXPECT_TRUE(app().window()->isVisible());
    app().terminateApp();
    EXPECT_EQ(terminations, 1);
}

TEST_F(StartAndQuitTest, NotNowAtQuitEndsTheApplication) {
    infect();
    for (const auto& notNow : std::vector<std::function<void()>>{
             [&] { in<QPushButton>(app().feedBackWindow(), "closeFeedBackButton")->click(); },
             [&] { QTest::keyClick(app().feedBackWindow(), Qt::Key_Escape); }}) {
        scanNow();
        const int before = terminations;
        app().terminateApp();
        ASSERT_TRUE(app().feedBackWindow()->isVisible());
        notNow();
        EXPECT_FALSE(app().feedBackWindow()->isVisible());
        // The user asked to quit: no process stays behind without a window.
        EXPECT_EQ(terminations, before + 1);
    }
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
    QTest::keyClick(app().feedBackWindow(), Qt::Key_Escape);
    EXPECT_FALSE(app().feedBackWindow()->isVisible());
    app().cleanEnd();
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
}

// Every locale reads words: its own table, else English; counts take their plural forms; the
// keys that are misspelt or say something else never reach the screen.
TEST(StringTableTest, EveryLocaleReadsWordsWithPluralFormsNeverRawKeys) {
    struct Case {
        const char* locale;
        const char* noTrojans;
        const char* oneFile;
        const char* twoFiles;
        const char* minimise;
    };
    for (const auto& c : {
             Case{"en_US", "No trojans found", "1 infected file", "2 infected files", "Minimise"},
             Case{"de_DE", "Keine Trojaner gefunden", "1 infizierte Datei", "2 infizierte Dateien",
                  "Minimieren"},
             Case{"de_AT", "Keine Trojaner gefunden", "1 infizierte Datei", "2 infizierte Dateien",
                  "Minimieren"},
             Case{"fr_FR", "No trojans found", "1 infected file", "2 infected files", "Minimise"},
             Case{"C", "No trojans found", "1 infected file", "2 infected files", "Minimise"},
         }) {
        SCOPED_TRACE(c.locale);
        QTranslator table;
        ASSERT_TRUE(loadStringTable(table, QLocale(c.locale)));
        QCoreApplication::installTranslator(&table);
        auto words = [](const char* context, const char* key, int n = -1) {
            return QCoreApplication::translate(context, key, nullptr, n);
        };
        EXPECT_EQ(words("KuAppDelegate", "No torjan"), c.noTrojans);
        EXPECT_EQ(words("KuAppDelegate", "Infection of %d files", 1), c.oneFile);
        EXPECT_EQ(words("KuAppDelegate", "Infection of %d files", 2), c.twoFiles);
        EXPECT_EQ(words("KuTitleStrip", "Minimise"), c.minimise);
        // One found file is said in the singular, two in the plural.
        for (const auto& [context, counted] :
             std::initializer_list<std::pair<const char*, const char*>>{
                 {"KuAppDelegate", "Found %d files were infected"},
                 {"KuScanFlow", "Scanning\u2026 %n places examined"},
                 {"KuScanFlow", "Removed %n files"},
                 {"KuScanFlow", "repaired %n lists"},
                 {"KuAppDelegate", "Restored %n files"},
                 {"KuScanFlow", "%n files could not be restored"}}) {
            const QString one = words(context, counted, 1);
            EXPECT_TRUE(one.contains("1 ")) << one.toStdString();
            EXPECT_NE(QString(one).replace("1", "2"), words(context, counted, 2))
                << one.toStdString();
        }
        for (const char* key : {"No torjan", "clean End", "Found %d files were infected",
                                "Is not a valid email address"}) {
            EXPECT_NE(words("KuAppDelegate", key).toStdString(), key);
        }
        QCoreApplication::removeTranslator(&table);
    }
}

}  // namespace

namespace {

// Qt's own words (the folder chooser, the standard buttons) come in the window's language from
// the tables the system installs for Qt, and in English where it has none.
TEST(StringTableTest, QtsOwnWordsFollowTheLocale) {
    struct Case {
        const char* locale;
        bool hasTable;
        const char* cancel;
        const char* folder;
    };
    for (const auto& c :
         {Case{"de_DE", true, "Abbrechen", "Verzeichnis:"},
          Case{"de_AT", true, "Abbrechen", "Verzeichnis:"},
          Case{"en_US", false, "Cancel", "Directory:"}, Case{"C", false, "Cancel", "Directory:"}}) {
        SCOPED_TRACE(c.locale);
        QTranslator table;
        const bool loaded = loadQtStringTable(table, QLocale(c.locale));
        if (c.hasTable) {
            ASSERT_TRUE(loaded)
                << "Qt's tables (qt6-translations-l10n) are installed by scripts/bootstrap";
        }
        QCoreApplication::installTranslator(&table);
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), c.cancel);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Directory:"), c.folder);
        QCoreApplication::removeTranslator(&table);
    }
}

// An administrator's app starts the worker without pkexec: the worker gets nothing of the app's
// environment but the user who asked (sudo's), in the variable pkexec would set.
TEST(WorkerStartTest, AWorkerStartedWithoutPkexecGetsOnlyTheUserWhoAsked) {
    const QByteArray before = qgetenv("SUDO_UID");
    for (const auto& [sudoUid, passed] : std::vector<std::pair<const char*, const char*>>{
             {"1000", "1000"}, {"", nullptr}, {"10a", nullptr}, {nullptr, nullptr}}) {
        SCOPED_TRACE(sudoUid ? sudoUid : "(unset)");
        if (sudoUid) {
            qputenv("SUDO_UID", sudoUid);
        } else {
            qunsetenv("SUDO_UID");
        }
        const QProcessEnvironment given = KuWorkerSession::environmentWithoutPkexec();
        EXPECT_EQ(given.keys(), passed ? QStringList{"PKEXEC_UID"} : QStringList{});
        if (passed) {
            EXPECT_EQ(given.value("PKEXEC_UID"), passed);
        }
    }
    if (before.isNull()) {
        qunsetenv("SUDO_UID");
    } else {
        qputenv("SUDO_UID", before);
    }
}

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return reopens == 1; }, 5000));
}

TEST(KuInstanceGuardTest, SocketLeftByACrashedInstanceDoesNotBlockTheNextStart) {
    TestSupport::TempTree tree;
    const std::string leftover = tree.write("instance.socket", "");
    KuInstanceGuard next(QString::fromStdString(leftover));
    EXPECT_FALSE(next.handOverToRunningInstance());
    KuInstanceGuard after(QString::fromStdString(leftover));
    EXPECT_TRUE(after.handOverToRunningInstance());
}

// The folder the instances meet in belongs to their user alone: the user's runtime folder when
// it is a real folder of theirs that nobody else may write to, else a 0700 folder of their own
// in the shared folder, never one that someone else made or linked there.
TEST(KuInstanceGuardTest, InstancesMeetOnlyInAFolderTheirUserAloneOwns) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to other users needs root";
    const uid_t user = ::geteuid();
    constexpr uid_t kOther = 4343;
    const std::string runtime = "run/" + std::to_string(user);
    const std::string own = "tmp/dezizavure-" + std::to_string(user);
    auto folder = [](const TestSupport::TempTree& tree, const std::string& path, uid_t owner,
                     mode_t mode) {
        const std::string made = tree.mkdir(path);
        ASSERT_EQ(::chown(made.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(made.c_str(), mode), 0);
    };
    auto linkTo = [&](const TestSupport::TempTree& tree, const std::string& path) {
        folder(tree, "elsewhere", user, 0700);
        std::filesystem::create_directory_symlink(tree / "elsewhere", tree / path);
    };
    struct Case {
        const char* name;
        std::function<void(const TestSupport::TempTree&)> arrange;
        std::string chosen;  // relative to the tree; "" for none
    };
    const std::vector<Case> cases = {
        {"runtime folder", [&](auto& t) { folder(t, runtime, user, 0700); }, runtime},
        {"runtime folder others may read", [&](auto& t) { folder(t, runtime, user, 0755); },
         runtime},
        {"no runtime folder", [](auto&) {}, own},
        {"runtime folder others may write", [&](auto& t) { folder(t, runtime, user, 0777); }, own},
        {"runtime folder of another user", [&](auto& t) { folder(t, runtime, kOther, 0700); }, own},
        {"runtime folder is a link", [&](auto& t) { linkTo(t, runtime); }, own},
        {"own folder made earlier", [&](auto& t) { folder(t, own, user, 0700); }, own},
        {"own folder taken by another user", [&](auto& t) { folder(t, own, kOther, 0700); }, ""},
        {"own folder open to others", [&](auto& t) { folder(t, own, user, 0750); }, ""},
        {"own folder is a link to one of ours", [&](auto& t) { linkTo(t, own); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempTree tree;
        tree.mkdir("run");
        tree.mkdir("tmp");
        c.arrange(tree);
        KuInstanceGuard::Settings settings{tree / "run", tree / "tmp"};
        auto chosen = KuInstanceGuard::privateFolder(settings, user);
        EXPECT_EQ(chosen.value_or(""), c.chosen.empty() ? "" : tree / c.chosen);
        if (chosen && c.chosen == own) {
            struct stat info {};
            ASSERT_EQ(::lstat(chosen->c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
}

// A listener of another user at the meeting place is never handed the reopen: the start goes on
// as the first instance and takes the place over.
TEST(KuInstanceGuardTest, ASocketOfAnotherUserIsNeverTalkedTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "running a listener as another user needs root";
    TestSupport::TempTree tree;
    ::chmod(tree.path().c_str(), 0755);
    const std::string folder = tree.mkdir("shared");
    ::chmod(folder.c_str(), 0777);
    const std::string path = folder + "/instance.socket";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t listener = ::fork();
    ASSERT_GE(listener, 0);
    if (listener == 0) {
        // nobody listens and counts what it is sent in two seconds.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(server, 4) != 0) {
            ::_exit(125);
        }
        [[maybe_unused]] ssize_t said = ::write(ready[1], "x", 1);
        pollfd waiting{server, POLLIN, 0};
        if (::poll(&waiting, 1, 2000) != 1) ::_exit(0);
        const int client = ::accept(server, nullptr, nullptr);
        pollfd reading{client, POLLIN, 0};
        char bytes[16];
        const bool heard =
            ::poll(&reading, 1, 2000) == 1 && ::read(client, bytes, sizeof bytes) > 0;
        ::_exit(heard ? 1 : 0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the listener did not start";
    ::close(ready[0]);

    KuInstanceGuard start(QString::fromStdString(path));
    EXPECT_FALSE(start.handOverToRunningInstance());
    int status = 0;
    ASSERT_EQ(::waitpid(listener, &status, 0), listener);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reopen reached nobody";

    // The place is ours now: the next start of our own meets this one.
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    KuInstanceGuard next(QString::fromStdString(path));
    EXPECT_TRUE(next.handOverToRunningInstance());
}

}  // namespace
