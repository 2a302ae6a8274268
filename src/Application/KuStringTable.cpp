// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuStringTable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadStringTable(QTranslator& translator, const QLocale& locale) {
    static const QString kTables = QStringLiteral(":/i18n");
    if (translator.load(locale, QStringLiteral("dezizavure"), QStringLiteral("_"), kTables)) {
        return true;
    }
    return translator.load(QStringLiteral("dezizavure_en"), kTables);
}

bool loadQtStringTable(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// The keys are the app delegate's: the tables hold them under its name.
QString stringTableText(const char* key) {
    return QCoreApplication::translate("KuAppDelegate", key);
}

QString stringTableText(const char* key, int count) {
    QString text = QCoreApplication::translate("KuAppDelegate", key, nullptr, count);
    return text.replace(QLatin1String("%d"), QLocale().toString(count));
}
