// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

#include "FeedBack/KuWebModuleLoader.h"

int main(int argc, char** argv) {
    // The user's preferred languages as the feedback reports them; set before Qt reads them.
    setenv("LANGUAGE", "pt_BR:de", 1);
    // The web client module of this build tree, which does not lie where the app is installed.
    KuWebModule::useForThisProcess(DEZI_WEB_MODULE_FILE);
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
