// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

int main(int argc, char** argv) {
    // The user's preferred languages as the feedback reports them; set before Qt reads them.
    setenv("LANGUAGE", "pt_BR:de", 1);
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
