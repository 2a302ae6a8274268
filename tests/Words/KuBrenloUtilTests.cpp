// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Words/KuBrenloUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr uint64_t kKB = 1024;
constexpr uint64_t kMB = kKB * 1024;
constexpr uint64_t kGB = kMB * 1024;

TEST(KuBrenloUtil, ConvertSizeByBAgreesWithTheDisplayTable) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.0 B"},
        {5, "5.0 B"},
        {99, "99.0 B"},
        {100, "100 B"},
        {1023, "1023 B"},
        {1024, "1024 B"},  // exactly 1024 stays in the smaller unit
        {1025, "1.0 KB"},
        {1536, "1.5 KB"},
        {100 * kKB - 1, "100.0 KB"},  // just under 100, so one decimal, rounded up
        {100 * kKB, "100 KB"},
        {kMB - 1, "1023 KB"},  // truncated, not rounded
        {kMB, "1024 KB"},
        {kMB + 1, "1.0 MB"},
        {kGB - 1, "1024 MB"},  // becomes 2^30 in single precision, not above the threshold
        {5 * kGB, "5.0 GB"},
        {uint64_t{1} << 40, "1024 GB"},
        {(uint64_t{1} << 40) * 3 / 2, "1.5 TB"},
        {uint64_t{1} << 51, "2.0 PB"},
        {uint64_t{1} << 61, "2.0 EB"},
        {std::numeric_limits<uint64_t>::max(), "16.0 EB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(convertSizeByB(c.bytes), c.text);
    }
}

TEST(KuBrenloUtil, ConvertSizeByKBAgreesWithTheDisplayTable) {
    struct Case {
        float kilobytes;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.0 KB"},
        {1024.0f, "1024 KB"},
        {1025.0f, "1.0 MB"},
        {1536.0f, "1.5 MB"},
        {0.25f, "0.2 KB"},  // printf's rounding: 0.25 is exact and rounds to even
        {99.96f, "100.0 KB"},
        {oneGB * 2.0f, "2.0 TB"},
        {oneEB * 2.0f, "2.0 ZB"},
        {-5.0f, "-5.0 KB"},  // a negative amount never passes a threshold
        // Beyond what the integer form can hold: the ends of the 32-bit range, never a wrap.
        {std::numeric_limits<float>::infinity(), "2147483647 ZB"},
        {std::numeric_limits<float>::max(), "2147483647 ZB"},
        {std::nanf(""), "0 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kilobytes);
        EXPECT_EQ(convertSizeByKB(c.kilobytes), c.text);
    }
}

// A window gives its language's separator; only the decimal point changes, never the digits, the
// unit or the integer form (no group separator in "1024 KB").
TEST(KuBrenloUtil, TheDecimalSeparatorIsTheCallersAndNothingElseChanges) {
    struct Case {
        uint64_t bytes;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {59, ",", "59,0 B"},
        {2048, ",", "2,0 KB"},
        {1536, ",", "1,5 KB"},
        {100 * kKB - 1, ",", "100,0 KB"},
        {1024, ",", "1024 B"},
        {kMB, ",", "1024 KB"},
        {5 * kGB, "\u066b", "5\u066b0 GB"},  // a separator of more than one byte
        {1536, ".", "1.5 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convertSizeByB(c.bytes, c.separator), c.text);
    }
    EXPECT_EQ(convertSizeByKB(1536.0f, ","), "1,5 MB");
}

// A process that took its user's C locale (as every Qt application does) still writes the
// command line's point: the digits never come from printf's locale.
TEST(KuBrenloUtil, TheProcesssCLocaleChangesNothing) {
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            german = name;
            break;
        }
    }
    if (!german) GTEST_SKIP() << "no German locale is installed";
    const std::string text = convertSizeByB(1536);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "1.5 KB");
}

}  // namespace
