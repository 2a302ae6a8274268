// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QLocale;
class QTranslator;

// Loads the string table for a locale into the translator: the locale's own table, else the
// English one. Every key is some table's key, and a few keys are not words a person should read
// ("No torjan", "clean End"), so a locale without a table of its own reads English, never keys.
bool loadStringTable(QTranslator& translator, const QLocale& locale);
// Qt's own words (the folder chooser, the standard buttons) in the locale's language, from the
// tables the system installs for Qt; false when it has none for that language, and Qt speaks
// English.
bool loadQtStringTable(QTranslator& translator, const QLocale& locale);

// The text of a key of the app's string table, in the loaded language. With a count, the table
// gives its plural form with "%n"; a key shown as itself has "%d", which the count replaces too.
QString stringTableText(const char* key);
QString stringTableText(const char* key, int count);
