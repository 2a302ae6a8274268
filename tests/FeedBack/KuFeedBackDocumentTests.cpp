// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuFeedBackDocument.h"

#include <gtest/gtest.h>

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(KuFeedBackDocumentTest, ThreatElementsCarryTheirNamesExactlyWithPathsInListOrder) {
    KuThreatFiles files{
        {"OSX/Flashback", {"/Users/a/Library/b.dylib", "/tmp/.a"}},
        {"OSX/Olyx.A", {"/Library/LaunchAgents/www.google.com.tstart.plist"}},
        {"OSX/Sabpab.A", {}},
    };
    EXPECT_EQ(KuFeedBackDocument::render(files, {{"os_version", "10.7.3"}}),
              kDeclaration +
                  "<root><files><OSX/Flashback><filePath>/Users/a/Library/b.dylib</filePath>"
                  "<filePath>/tmp/.a</filePath></OSX/Flashback><OSX/Olyx.A><filePath>"
                  "/Library/LaunchAgents/www.google.com.tstart.plist</filePath></OSX/Olyx.A>"
                  "</files><os_version>10.7.3</os_version></root>\n");
}

TEST(KuFeedBackDocumentTest, FilesElementOnlyWhenThereAreThreatsAndEmptyWhenNoneHasPaths) {
    const KuFeedBackFields fields{{"mail", "m@example.com"}, {"feedback", "hello"}};
    EXPECT_EQ(KuFeedBackDocument::render(KuThreatFiles{{"OSX/Olyx.B", {}}}, fields),
              kDeclaration +
                  "<root><files/><mail>m@example.com</mail><feedback>hello</feedback></root>\n");
    const std::string withoutFiles =
        kDeclaration + "<root><mail>m@example.com</mail><feedback>hello</feedback></root>\n";
    EXPECT_EQ(KuFeedBackDocument::render(KuThreatFiles{}, fields), withoutFiles);
    EXPECT_EQ(KuFeedBackDocument::render(std::nullopt, fields), withoutFiles);
    EXPECT_EQ(KuFeedBackDocument::render(std::nullopt, {}), kDeclaration + "<root/>\n");
}

TEST(KuFeedBackDocumentTest, TextsAreEscapedAndRidOfCharactersXmlCannotCarry) {
    KuThreatFiles files{{"OSX/Flashback", {"/tmp/a&b<c>/x.dylib", "/tmp/\x01odd"}}};
    const KuFeedBackFields fields{
        {"mail", "a&b<c@example.com"},
        {"feedback", "<b>not markup</b> & ]]> \"q\" 'a'\ttab\nline\x07 bell \x1B[0m"},
    };
    EXPECT_EQ(KuFeedBackDocument::render(files, fields),
              kDeclaration +
                  "<root><files><OSX/Flashback><filePath>/tmp/a&amp;b&lt;c&gt;/x.dylib</filePath>"
                  "<filePath>/tmp/odd</filePath></OSX/Flashback></files>"
                  "<mail>a&amp;b&lt;c@example.com</mail>"
                  "<feedback>&lt;b&gt;not markup&lt;/b&gt; &amp; ]]&gt; \"q\" 'a'\ttab\nline bell "
                  "[0m</feedback></root>\n");
}

}  // namespace
