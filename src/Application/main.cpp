// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <string>
#include <vector>

#include "Application/KuAppDelegate.h"
#include "Application/KuInstanceGuard.h"
#include "Application/KuPrivilegedEnvironment.h"
#include "Application/KuStartArguments.h"
#include "Application/KuStringTable.h"
#include "Helps/KuHelps.h"
#include "Platform/DiagnosticLog.h"
#include "ShortVersion.h"

namespace {

// A privileged instance loads plugins from the folder Qt was installed with alone: neither the
// environment nor the folder the executable lies in adds one. Qt's own configuration file is not
// looked for before the application object exists, so this is the built-in folder.
void confinePluginsToQt() {
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
}

int runApplication(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("DeziZavure");
    QApplication::setApplicationVersion(Platform::kShortVersion);
    QApplication::setWindowIcon(QIcon(":/images/dezizavure.png"));

    // The user's language, else English.
    QTranslator translator;
    if (loadStringTable(translator, QLocale())) QApplication::installTranslator(&translator);

    KuInstanceGuard guard(KuInstanceGuard::socketForThisUser());
    if (guard.handOverToRunningInstance()) return 0;

    KuAppDelegate delegate;
    QObject::connect(&guard, &KuInstanceGuard::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const bool privileged = KuHelps::checkRunWithRoot();
    const KuStartDecision decision =
        decideStart(std::vector<std::string>(argv + 1, argv + argc), privileged);
    switch (decision.request) {
        case KuStartRequest::ShowHelp:
            std::fputs(startHelpText().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 2;
        case KuStartRequest::ShowVersion:
            std::fputs(startVersionText().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 2;
        case KuStartRequest::Refuse:
            Platform::DiagnosticLog::write(decision.refusal);
            return 2;
        case KuStartRequest::Run:
            break;
    }
    if (!privileged) return runApplication(argc, argv);

    // Qt hears nothing of what the caller passed: a fixed name, no options.
    KuPrivilegedEnvironment::restrictThisProcess();
    confinePluginsToQt();
    char name[] = "dezizavure-gui";
    char* qtArguments[] = {name, nullptr};
    int qtCount = 1;
    return runApplication(qtCount, qtArguments);
}
