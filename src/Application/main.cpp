// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include "Application/KuAppDelegate.h"
#include "Application/KuInstanceGuard.h"
#include "ShortVersion.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display (and in package checks).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dezizavure-gui %s\n", Platform::kShortVersion);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: dezizavure-gui [--help | --version]\n"
            "Finds and removes the Flashback, Olyx, Sabpab and MacKontrol trojans of a Mac.\n"
            "Mounted Mac volumes and scripts: see dezizavure --help.\n");
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("DeziZavure");
    QApplication::setApplicationVersion(Platform::kShortVersion);
    QApplication::setWindowIcon(QIcon(":/images/dezizavure.png"));

    // The user's language; a key without a translation shows as itself.
    QTranslator translator;
    if (translator.load(QLocale(), "dezizavure", "_", ":/i18n")) {
        QApplication::installTranslator(&translator);
    }

    KuInstanceGuard guard(KuInstanceGuard::nameForThisUser());
    if (guard.handOverToRunningInstance()) return 0;

    KuAppDelegate delegate;
    QObject::connect(&guard, &KuInstanceGuard::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();
    return application.exec();
}
