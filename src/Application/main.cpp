#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

#include "Application/KuAppDelegate.h"
#include "Application/KuInstanceGuard.h"
#include "ShortVersion.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("DeziZavure");
    QApplication::setApplicationVersion(Platform::kShortVersion);
    QApplication::setWindowIcon(QIcon(":/images/dezizavure.png"));

    // The user's language; a key without a translation shows as itself.
    QTranslator translator;
    if (translator.load(QLocale(), "dezizavure", "_", ":/i18n")) {
        QApplication::installTranslator(&translator);
    }

    KuInstanceGuard guard(KuInstanceGuard::socketForThisUser());
    if (guard.handOverToRunningInstance()) return 0;

    KuAppDelegate delegate;
    QObject::connect(&guard, &KuInstanceGuard::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();
    return application.exec();
}
