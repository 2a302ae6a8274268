// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuVersionCheck.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    std::optional<std::string_view> local;
    std::optional<std::string_view> published;
    bool newer;
    friend void PrintTo(const VersionCase& c, std::ostream* os) {
        *os << c.local.value_or("(none)") << " vs " << c.published.value_or("(none)");
    }
};

class PublishedVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PublishedVersionTest, IsNewerOnlyWhenTheFirstDifferingComponentIsGreater) {
    const auto& c = GetParam();
    EXPECT_EQ(isPublishedVersionNewer(c.local, c.published), c.newer)
        << "local " << c.local.value_or("(none)") << ", published "
        << c.published.value_or("(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, PublishedVersionTest,
    ::testing::Values(
        // Numeric per component, not textual.
        VersionCase{"1.2", "1.10", true}, VersionCase{"1.10", "1.9", false},
        VersionCase{"1.0.2", "1.0.3", true}, VersionCase{"2.0.0", "1.9.9", false},
        VersionCase{"1.0.3", "1.0.3", false},
        // Different component counts are never newer, whatever the numbers.
        VersionCase{"1.0", "1.0.1", false}, VersionCase{"1.0.0", "2.0", false},
        // An absent text has no components; an empty text has one.
        VersionCase{"1.0.0", std::nullopt, false}, VersionCase{std::nullopt, std::nullopt, false},
        VersionCase{"", "1", true}, VersionCase{"1..2", "1.0.3", true},
        // Each component is read like intValue: leading blanks, a sign, digits, rest ignored.
        VersionCase{"1.0", "1. 1", true}, VersionCase{"1.0", "1.-1", false},
        VersionCase{"1.0a", "1.1b", true}, VersionCase{"1.9", "1.beta", false},
        VersionCase{"1.+2", "1.3", true},
        // Beyond 32 bits a component stays at the largest value.
        VersionCase{"1.2147483647", "1.99999999999", false},
        VersionCase{"1.-99999999999", "1.-2147483648", false}));

TEST(VersionCheckStatusTest, FailedWithoutReplyNewerOrLatestWithOne) {
    EXPECT_EQ(versionCheckStatus(false, "1.0.0", "9.0.0"), KuVersionStatus::Failed);
    EXPECT_EQ(versionCheckStatus(true, "1.0.0", "1.0.1"), KuVersionStatus::Newer);
    EXPECT_EQ(versionCheckStatus(true, "1.0.1", "1.0.1"), KuVersionStatus::Latest);
    EXPECT_EQ(versionCheckStatus(true, "1.0.0", "1.0"), KuVersionStatus::Latest);
    // A reply without a version it can read says nothing about the version.
    EXPECT_EQ(versionCheckStatus(true, "1.0.0", std::nullopt), KuVersionStatus::Failed);
    EXPECT_EQ(versionCheckStatus(true, "1.0.0", "9.0.0-beta"), KuVersionStatus::Failed);
    EXPECT_EQ(static_cast<int>(KuVersionStatus::Newer), 3);
}

TEST(VersionCheckStatusTest, OnlyDotSeparatedNumbersAreAVersion) {
    for (const char* text : {"1", "1.0.3", " 1.10.0\n", "007.0"}) {
        EXPECT_TRUE(isReadableVersion(text)) << text;
    }
    for (std::optional<std::string_view> text :
         std::initializer_list<std::optional<std::string_view>>{
             std::nullopt, "", " ", "latest", "1..2", ".1", "1.", "1.0a", "-1.0", "+1", "1. 1",
             "1.0 (beta)", "<html>404</html>"}) {
        EXPECT_FALSE(isReadableVersion(text)) << text.value_or("(none)");
    }
}

}  // namespace
