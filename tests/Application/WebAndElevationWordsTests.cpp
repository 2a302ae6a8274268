// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <cerrno>
#include <set>
#include <vector>

#include "Application/KuElevationWords.h"
#include "Application/KuWebWords.h"

namespace {

// The network failures a person meets, by libcurl's code with libcurl's own English for it, and
// the service's own refusals of a request.
std::vector<KuWebServiceError> everyWebError() {
    std::vector<KuWebServiceError> errors;
    for (const auto& [code, english] : std::vector<std::pair<long, const char*>>{
             {1, "Unsupported protocol"},
             {5, "Couldn't resolve proxy name"},
             {6, "Couldn't resolve host name"},
             {7, "Couldn't connect to server"},
             {18, "Transferred a partial file"},
             {28, "Timeout was reached"},
             {35, "SSL connect error"},
             {47, "Number of redirects hit maximum amount"},
             {52, "Server returned nothing (no headers, no data)"},
             {56, "Failure when receiving data from the peer"},
             {60, "SSL peer certificate or SSH remote key was not OK"},
             {63, "Maximum file size exceeded"},
             {42, "Operation was aborted by an application callback"},
             {27, "Out of memory"},
             {8, "Weird server reply"},
             {99, "Unknown error"}}) {
        errors.push_back({kKuNetworkErrorDomain, code, english});
    }
    errors.push_back(KuWebServiceError::urlMissing());
    errors.push_back(KuWebServiceError::notEncrypted());
    errors.push_back(KuWebServiceError::webModuleMissing(
        "the web client module /x/dezizavure-webclient.so cannot be opened: No such file"));
    return errors;
}

std::vector<KuFeedBackVerdict> everyRefusal() {
    using Outcome = KuFeedBackVerdict::Outcome;
    return {{Outcome::HttpError, 500, std::nullopt},
            {Outcome::HttpError, 503, "down for upkeep"},
            {Outcome::Declined, 200, "Invalid e-mail"},
            {Outcome::Declined, 200, std::nullopt},
            {Outcome::NoReply, 200, std::nullopt}};
}

std::vector<KuElevationFailure> everyElevationFailure() {
    using Stage = KuElevationFailure::Stage;
    std::vector<KuElevationFailure> failures{{Stage::ToolsUnusable, ENOENT}};
    for (int status : {1, 2, 3, 126, 127, -1, 4})
        failures.push_back({Stage::RightsNotGranted, status});
    for (int status : {126, 127, 1}) failures.push_back({Stage::LaunchFailed, status});
    return failures;
}

// Every failure is worded from its code in both languages: never in libcurl's English, the
// German words differ from the English ones, and a code worded alike in English is worded alike
// in German.
TEST(WebAndElevationWordsTest, FailuresAreWordedFromTheirCodesInEnglishAndGerman) {
    std::vector<QString> english;
    for (const auto& error : everyWebError()) {
        const QString said = kuWebErrorText(error);
        if (!error.description.empty()) {
            EXPECT_FALSE(said.contains(QString::fromStdString(error.description)))
                << error.description;
        }
        EXPECT_FALSE(said.isEmpty());
        english.push_back(said);
    }
    for (const auto& verdict : everyRefusal()) english.push_back(kuFeedBackRefusalText(verdict));
    for (const auto& failure : everyElevationFailure()) {
        english.push_back(kuElevationFailureText(failure));
    }
    EXPECT_EQ(
        kuWebErrorText(KuWebServiceError{kKuNetworkErrorDomain, 7, "Couldn't connect to server"}),
        "the service could not be reached: check the internet connection");
    EXPECT_EQ(kuWebErrorText(KuWebServiceError::webModuleMissing("cannot be opened")),
              "the web part of DeziZavure could not be loaded");
    EXPECT_EQ(kuFeedBackRefusalText(everyRefusal()[2]),
              "the service did not take it: Invalid e-mail");

    QTranslator german;
    ASSERT_TRUE(german.load(":/i18n/dezizavure_de.qm"));
    QCoreApplication::installTranslator(&german);
    std::vector<QString> translated;
    for (const auto& error : everyWebError()) translated.push_back(kuWebErrorText(error));
    for (const auto& verdict : everyRefusal()) translated.push_back(kuFeedBackRefusalText(verdict));
    for (const auto& failure : everyElevationFailure()) {
        translated.push_back(kuElevationFailureText(failure));
    }
    QCoreApplication::removeTranslator(&german);

    ASSERT_EQ(translated.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_NE(translated[i], english[i]) << english[i].toStdString();
        for (std::size_t j = 0; j < english.size(); ++j) {
            EXPECT_EQ(english[i] == english[j], translated[i] == translated[j])
                << english[i].toStdString() << " / " << english[j].toStdString();
        }
    }
    EXPECT_EQ(translated[3], "der Dienst war nicht erreichbar: prüfen Sie die Internetverbindung");
}

}  // namespace
