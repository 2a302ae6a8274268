// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

#include "FeedBack/KuWebModuleLoader.h"

int main(int argc, char** argv) {
    // Windows are real widgets, drawn without a display; pictures of them are saved.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LANGUAGE", "en", 1);
    // The web client module of this build tree, which does not lie where the app is installed.
    KuWebModule::useForThisProcess(DEZI_WEB_MODULE_FILE);
    QApplication application(argc, argv);
    QApplication::setApplicationName("DeziZavure");
    QApplication::setApplicationVersion("1.2");
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
