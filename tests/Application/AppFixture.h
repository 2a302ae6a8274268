// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Application/KuAppDelegate.h"
#include "Application/KuDesktop.h"
#include "EngineFixture.h"
#include "KuLocalSession.h"

// Records what the app asks of the user's desktop, and answers as told.
class RecordingDesktop : public KuDesktop {
  public:
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url.toString());
        return answer;
    }
    bool revealFile(const QString& path) override {
        revealedFiles.push_back(path);
        return answer;
    }
    std::vector<QString> openedUrls;
    std::vector<QString> revealedFiles;
    bool answer = true;
};

// The real controller over the engine's fixture Mac volume with the recording launchctl
// stand-in, under Qt's offscreen platform.
class AppFixture : public EngineFixture {
  protected:
    AppFixture() : desktop(std::make_shared<RecordingDesktop>()) {}

    // Made on first use, so a test can change the settings first.
    KuAppDelegate& app() {
        if (!app_) {
            if (!settings.target) {
                settings.target = Session::Target(root, {home}).withLaunchctl(recorder.program());
            }
            // The same tests once more with the privileged worker in between (app_through_worker):
            // its "this computer" is the fixture target, its store the fixture's. Otherwise the
            // session runs in the tests' own process.
            const char* host = std::getenv("DEZI_APP_TEST_WORKER_HOST");
            if (host && settings.privilegedWorkerCommand.isEmpty()) {
                settings.privilegedWorkerCommand = workerHostCommand(host);
            } else if (settings.privilegedWorkerCommand.isEmpty()) {
                settings.sessionWhenPrivileged = [target = *settings.target,
                                                  store = tree / "quarantine"] {
                    return std::unique_ptr<KuSessionService>(
                        std::make_unique<KuLocalSession>(target, store));
                };
            }
            settings.desktop = desktop;
            settings.terminate = [this] { ++terminations; };
            if (!settings.isPrivileged) settings.isPrivileged = [] { return true; };
            app_ = std::make_unique<KuAppDelegate>(settings);
            app_->awakeFromNib();
        }
        return *app_;
    }

    // The test host of the worker over the fixture target and store.
    QStringList workerHostCommand(const char* host) {
        if (!settings.target) {
            settings.target = Session::Target(root, {home}).withLaunchctl(recorder.program());
        }
        const Session::Target& target = *settings.target;
        QStringList command{host, QString::fromStdString(target.root),
                            QString::fromStdString(target.launchctl.value_or("-")),
                            QString::fromStdString(tree / "quarantine")};
        for (const auto& each : target.homes) command << QString::fromStdString(each);
        return command;
    }

    // Olyx.A (its service and its program) and Sabpab.A (the same): four infected files.
    void infect() const {
        put("~/Library/LaunchAgents/www.google.com.tstart.plist",
            launchPlist("/Library/Application Support/google/startp"));
        put("/Library/Application Support/google/startp", std::string(3000, 'x'));
        put("~/Library/LaunchAgents/com.apple.PubSabAgent.plist",
            launchPlist("~/Library/Preferences/com.apple.PubSabAgent.pfile"));
        put("~/Library/Preferences/com.apple.PubSabAgent.pfile", "pfile");
    }

    // Starts over with the settings as they are now.
    void resetApp() { app_.reset(); }

    // Presses Scan and lets the one-second timer run the scan.
    void scanNow() {
        button("scanButton")->click();
        ASSERT_FALSE(button("scanButton")->isEnabled());
        ASSERT_TRUE(waitUntil([this] { return button("scanButton")->isEnabled(); }));
    }

    // Turns the event loop until the condition holds; false when it never did. (Qt's QTRY_
    // macros report to Qt Test, which a GoogleTest run never hears.)
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // The application-modal message box up now with that object name, if any.
    static QWidget* shownBox(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible()) return top;
        }
        return nullptr;
    }

    // Presses Remove and waits for the removal, which runs off the window's thread, to end.
    void removeNow() {
        button("removeButton")->click();
        ASSERT_TRUE(waitUntil([this] { return !app().isWorking(); }));
    }

    template <class Widget = QWidget>
    Widget* in(QWidget* root, const char* name) const {
        auto* widget = root->findChild<Widget*>(name);
        if (!widget) ADD_FAILURE() << "no widget " << name;
        return widget;
    }
    // A widget of the main window, also while a panel waits outside it.
    template <class Widget = QWidget>
    Widget* find(const char* name) {
        app();
        for (QWidget* top : QApplication::allWidgets()) {
            if (top->objectName() == name) {
                if (auto* widget = qobject_cast<Widget*>(top)) return widget;
            }
        }
        ADD_FAILURE() << "no widget " << name;
        return nullptr;
    }
    // The rows of the account table after a removal or a restore, as
    // "threat | path | what became of it | why".
    std::vector<std::string> accountRows() {
        std::vector<std::string> rows;
        auto* model = find<QTreeView>("accountView")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                cells << model->data(model->index(row, column)).toString();
            }
            rows.push_back(cells.join(" | ").toStdString());
        }
        return rows;
    }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QLabel* label(const char* name) { return find<QLabel>(name); }
    // The panel the foot of the window shows now.
    QWidget* bottomPanel() { return find<QStackedWidget>("bottomView")->currentWidget(); }
    bool isShownInWindow(const char* name) { return find(name)->isVisibleTo(app().window()); }

    // Saves a picture of a window under the build folder for a reviewer to look at.
    static void saveScreenshot(QWidget* window, const std::string& name) {
        std::filesystem::create_directories(DEZI_SCREENSHOT_DIR);
        QCoreApplication::processEvents();
        // A run at twice the scale keeps its pictures beside those of scale 1.
        const std::string scale = window->devicePixelRatioF() > 1 ? "@2x" : "";
        window->grab().save(
            QString::fromStdString(std::string(DEZI_SCREENSHOT_DIR) + "/" + name + scale + ".png"));
    }

    std::shared_ptr<RecordingDesktop> desktop;
    KuAppDelegate::Settings settings;
    int terminations = 0;

  private:
    std::unique_ptr<KuAppDelegate> app_;
};
