// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CkuSystem.h"

#include "FactsFixture.h"
#include "Platform/DiagnosticLog.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using FactsFixture::kDeviceTree;
using FactsFixture::kDmi;
using FactsFixture::Shape;
using Lines = std::vector<std::string>;

namespace {

enum class Device { None, Dmi, DeviceTree };

struct BufferFactCase {
    const char* what;
    Device device;
    Shape shape;
    std::string content;
    int32_t size;
    int32_t status;
    std::string text;  // when the status is 0
    std::string log;   // the one line logged, or empty
};

void placeAttribute(const TestSupport::TempTree& tree, const BufferFactCase& c, const char* dmiName,
                    const char* deviceTreeName) {
    if (c.device == Device::None) return;
    std::string relative = c.device == Device::Dmi ? std::string(kDmi) + dmiName
                                                   : std::string(kDeviceTree) + deviceTreeName;
    FactsFixture::place(tree, relative, c.shape, c.content);
}

std::string bytes(std::string_view text) { return std::string(text); }

const std::string kSerialSevice =
    "[ERROR] [CkuGetMachineSerial] get platform expert device sevice fail";
const std::string kSerialValue = "[ERROR] [CkuGetMachineSerial] get serial value fail";
const std::string kSerialConvert = "[ERROR] [CkuGetMachineSerial] convert serial string fail";

TEST(CkuGetMachineSerial, ReadsTheSerialNumberOrLogsWhyNot) {
    const BufferFactCase cases[] = {
        {"DMI line", Device::Dmi, Shape::File, "C02GK1ABDV7M\n", 200, 0, "C02GK1ABDV7M", ""},
        {"device tree text", Device::DeviceTree, Shape::File, bytes({"10000000a1b2c3d4\0", 17}),
         200, 0, "10000000a1b2c3d4", ""},
        {"device tree without terminator", Device::DeviceTree, Shape::File, "ABC", 200, 0, "ABC",
         ""},
        {"non-ASCII text", Device::Dmi, Shape::File, "S\xC3\xA9rie-7\n", 200, 0, "S\xC3\xA9rie-7",
         ""},
        {"empty value", Device::Dmi, Shape::File, "\n", 1, 0, "", ""},
        {"size - 1 bytes fit", Device::Dmi, Shape::File, "0123456789ABCDE\n", 16, 0,
         "0123456789ABCDE", ""},
        {"size - 1 bytes fit, device tree", Device::DeviceTree, Shape::File,
         bytes({"0123456789ABCDE\0", 16}), 16, 0, "0123456789ABCDE", ""},
        {"no platform device", Device::None, Shape::File, "", 200, -1, "", kSerialSevice},
        {"attribute missing", Device::Dmi, Shape::Missing, "", 200, -1, "", kSerialValue},
        {"attribute is a folder", Device::Dmi, Shape::Folder, "", 200, -1, "", kSerialValue},
        {"attribute links nowhere", Device::DeviceTree, Shape::DanglingLink, "", 200, -1, "",
         kSerialValue},
        {"size bytes leave no room for the zero", Device::Dmi, Shape::File, "0123456789ABCDEF\n",
         16, -1, "", kSerialConvert},
        {"oversized value", Device::DeviceTree, Shape::File, std::string(3u << 20, 'S'), 200, -1,
         "", kSerialConvert},
        {"not UTF-8", Device::Dmi, Shape::File, "AB\xFF\xFE\n", 200, -1, "", kSerialConvert},
        {"no buffer at all", Device::Dmi, Shape::File, "A\n", 0, -1, "", kSerialConvert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        placeAttribute(tree, c, "product_serial", "serial-number");
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, 'x');
        Platform::LogCapture log;

        EXPECT_EQ(CkuGetMachineSerial(tree.path().string(), buffer.data(), c.size), c.status);
        if (c.status == 0) {
            EXPECT_EQ(std::string(buffer.data()), c.text);
        }
        EXPECT_EQ(log.lines(), c.log.empty() ? Lines{} : Lines{c.log});
    }
}

const std::string kModelSevice =
    "[ERROR] [CkuGetMachineModel] get platform expert device sevice fail";
const std::string kModelValue = "[ERROR] [CkuGetMachineModel] get model value fail";
const std::string kModelTooSmall = "[ERROR] [CkuGetMachineModel] output buffer too small";

TEST(CkuGetMachineModel, CopiesTheModelBytesOrLeavesTheBufferAlone) {
    const BufferFactCase cases[] = {
        {"device tree bytes", Device::DeviceTree, Shape::File, bytes({"MacBookPro8,1\0", 14}), 200,
         0, "MacBookPro8,1", ""},
        {"DMI line gets a zero byte", Device::Dmi, Shape::File, "ThinkPad X1\n", 200, 0,
         "ThinkPad X1", ""},
        {"size - 1 bytes give size - 2 characters", Device::DeviceTree, Shape::File,
         bytes({"0123456789ABCD\0", 15}), 16, 0, "0123456789ABCD", ""},
        {"DMI line of size - 2 characters", Device::Dmi, Shape::File, "0123456789ABCD\n", 16, 0,
         "0123456789ABCD", ""},
        {"last byte always becomes the end", Device::DeviceTree, Shape::File, "ABCD", 200, 0, "ABC",
         ""},
        {"empty bytes give the empty text", Device::DeviceTree, Shape::File, "", 1, 0, "", ""},
        {"size bytes are refused", Device::DeviceTree, Shape::File,
         bytes({"0123456789ABCDE\0", 16}), 16, -1, "", kModelTooSmall},
        {"DMI line of size - 1 characters", Device::Dmi, Shape::File, "0123456789ABCDE\n", 16, -1,
         "", kModelTooSmall},
        {"oversized value", Device::Dmi, Shape::File, std::string(3u << 20, 'M'), 200, -1, "",
         kModelTooSmall},
        {"no platform device", Device::None, Shape::File, "", 200, -1, "", kModelSevice},
        {"attribute missing", Device::DeviceTree, Shape::Missing, "", 200, -1, "", kModelValue},
        {"attribute is a folder", Device::Dmi, Shape::Folder, "", 200, -1, "", kModelValue},
        {"attribute links nowhere", Device::Dmi, Shape::DanglingLink, "", 200, -1, "", kModelValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        placeAttribute(tree, c, "product_name", "model");
        std::vector<char> buffer(static_cast<std::size_t>(c.size), 'x');
        Platform::LogCapture log;

        EXPECT_EQ(CkuGetMachineModel(tree.path().string(), buffer.data(), c.size), c.status);
        if (c.status == 0) {
            EXPECT_EQ(std::string(buffer.data()), c.text);
        } else {
            EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(buffer.size(), 'x'));
        }
        EXPECT_EQ(log.lines(), c.log.empty() ? Lines{} : Lines{c.log});
    }
}

TEST(CkuPlatformDevice, TheDeviceTreeWinsOverDmi) {
    TestSupport::TempTree tree;
    tree.write(std::string(kDeviceTree) + "model", bytes({"Raspberry Pi 4 Model B\0", 23}));
    tree.write(std::string(kDeviceTree) + "serial-number", bytes({"10000000abcdef01\0", 17}));
    tree.write(std::string(kDmi) + "product_name", "Some PC\n");
    tree.write(std::string(kDmi) + "product_serial", "PC-SERIAL\n");
    char buffer[200];

    ASSERT_EQ(CkuGetMachineModel(tree.path().string(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Raspberry Pi 4 Model B");
    ASSERT_EQ(CkuGetMachineSerial(tree.path().string(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "10000000abcdef01");
}

TEST(CkuGetBootTime, ReadsBtimeOrLogsTheErrorNumber) {
    struct Case {
        const char* what;
        Shape shape;
        std::string content;
        int64_t result;
        std::string log;
    };
    const Case cases[] = {
        {"btime line", Shape::File, FactsFixture::procStat("btime 1331712000\n"), 1331712000, ""},
        {"btime as the last line", Shape::File, "cpu 1 2 3\nbtime 7", 7, ""},
        {"no stat file", Shape::Missing, "", -1, "[ERROR] [CkuGetBootTime] get boot time fail: 2"},
        {"stat is a folder", Shape::Folder, "", -1,
         "[ERROR] [CkuGetBootTime] get boot time fail: 21"},
        {"no btime line", Shape::File, FactsFixture::procStat(""), -1,
         "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
        {"btime not a whole number", Shape::File, FactsFixture::procStat("btime 13.5\n"), -1,
         "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
        {"btime with a sign", Shape::File, FactsFixture::procStat("btime -0\n"), -1,
         "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
        {"btime with leading zeros", Shape::File, "btime 0001331712000\n", 1331712000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        FactsFixture::place(tree, "proc/stat", c.shape, c.content);
        Platform::LogCapture log;

        EXPECT_EQ(CkuGetBootTime(tree.path().string()), c.result);
        EXPECT_EQ(log.lines(), c.log.empty() ? Lines{} : Lines{c.log});
    }
}

uint64_t monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

TEST(CkuGetAbsoluteNanosec, CountsNanosecondsOnTheMonotonicClock) {
    for (int round = 0; round < 3;
         ++round) {  // the first call fills the ratio, later ones reuse it
        uint64_t before = monotonicNow();
        uint64_t reading = CkuGetAbsoluteNanosec();
        uint64_t after = monotonicNow();
        EXPECT_LE(before, reading);
        EXPECT_LE(reading, after);
    }
}

TEST(CkuGetAbsoluteNanosec, FirstCallsFromSeveralThreadsAgree) {
    // Each test runs in a process of its own, so these are the first calls of the process.
    std::vector<std::thread> threads;
    std::atomic<int> outOfBracket{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            uint64_t before = monotonicNow();
            uint64_t reading = CkuGetAbsoluteNanosec();
            if (reading < before || reading > monotonicNow()) ++outOfBracket;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(outOfBracket, 0);
}

}  // namespace
