// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuLogUtil.h"

#include "Platform/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;
using namespace std::string_view_literals;

namespace {

TEST(KuLog, WritesOneLineBehindTheLevelName) {
    Platform::LogCapture log;
    KuLog(0, "[%s] get boot time fail: %d", "CkuGetBootTime", 1);
    KuLog(1, "disk %@ is %d%% full", "sda", 93);
    KuLog(2, "plain");
    EXPECT_EQ(log.lines(), (Lines{"[ERROR] [CkuGetBootTime] get boot time fail: 1",
                                  "[WARN] disk sda is 93% full", "[INFO] plain"}));
}

TEST(KuLog, LevelsAboveTwoWriteNothing) {
    Platform::LogCapture log;
    KuLog(3, "never");
    KuLog(UINT32_MAX, "never %s", "either");
    KuLogMessage(3, "never");
    EXPECT_EQ(log.lines(), Lines{});
}

TEST(KuLog, TheMessageIsNeverUsedAsAFormat) {
    Platform::LogCapture log;
    KuLog(0, "[%s] exception: %@: %@", "-[KuSystemInfo UpdateSerialNumber]", "std::runtime_error",
          "100%s %d %@ sure");
    EXPECT_EQ(log.lines(), Lines{"[ERROR] [-[KuSystemInfo UpdateSerialNumber]] exception: "
                                 "std::runtime_error: 100%s %d %@ sure"});
}

TEST(KuFormatLogMessage, FollowsPrintfRulesPlusObjects) {
    struct Case {
        const char* format;
        std::vector<KuLogArgument> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"%d|%i|%u", {-7LL, 42LL, 7ULL}, "-7|42|7"},
        {"%5d|%-4d|%03d", {12LL, 3LL, 9LL}, "   12|3   |009"},
        {"%lld|%llu", {-9000000000LL, 18446744073709551615ULL}, "-9000000000|18446744073709551615"},
        {"%d without a length is an int", {4294967297LL}, "1 without a length is an int"},
        {"%x|%X|%o|%#x", {255LL, 255LL, 8LL, 16LL}, "ff|FF|10|0x10"},
        {"%.2f|%g|%e", {1.005, 0.5, 12345.0}, "1.00|0.5|1.234500e+04"},
        {"%c%c", {79LL, 75LL}, "OK"},
        {"%s|%10s|%.3s", {"text"sv, "right"sv, "truncated"sv}, "text|     right|tru"},
        {"%@ and %@", {"first"sv, 2LL}, "first and 2"},
        {"100%% sure", {}, "100% sure"},
        {"%d and %d", {1LL}, "1 and %d"},
        {"%k stays", {1LL}, "%k stays"},
        {"ends in %", {}, "ends in %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(KuFormatLogMessage(c.format, c.arguments), c.expected);
    }
}

TEST(KuLog, TakesEveryIntegerWidthAsItsValue) {
    Platform::LogCapture log;
    KuLog(2, "%d %d %u %llu %s", static_cast<int8_t>(-1), static_cast<short>(-300),
          static_cast<uint16_t>(65535), static_cast<uint64_t>(1) << 40, std::string("owned"));
    EXPECT_EQ(log.lines(), Lines{"[INFO] -1 -300 65535 1099511627776 owned"});
}

}  // namespace
