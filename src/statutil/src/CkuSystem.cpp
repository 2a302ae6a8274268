// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/CkuSystem.h"

#include "Platform/Utf8.h"
#include "statutil/src/KuBootTime.h"
#include "statutil/src/KuFactFile.h"
#include "statutil/src/KuLogUtil.h"
#include "statutil/src/KuPlatformDevice.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kRunningMachine = "/";

// No machine fact is anywhere near this long; a value beyond it is treated as not fitting any
// buffer rather than read whole.
constexpr std::size_t kLargestFactValue = std::size_t{1} << 20;
// /proc/stat grows with the number of processors and interrupts; btime sits near its end.
constexpr std::size_t kLargestStatFile = std::size_t{16} << 20;

// How many bytes of an attribute are worth reading for a buffer of size bytes.
std::size_t readBoundFor(int32_t size) {
    if (size <= 0) return 0;
    return std::min(static_cast<std::size_t>(size), kLargestFactValue);
}

// The ratio of the monotonic clock's ticks to nanoseconds. CLOCK_MONOTONIC ticks are nanoseconds,
// so the ratio is 1:1; it is read once and kept for the life of the process like any tick ratio.
struct ClockRatio {
    uint32_t numerator;
    uint32_t denominator;
};

ClockRatio readClockRatio() { return {1, 1}; }

ClockRatio cachedClockRatio() {
    // Both halves live in one atomic word, empty (denominator 0) until the first call. Two
    // threads that make the first call together both store the same value, and a reader never
    // sees one half without the other.
    static std::atomic<uint64_t> cachedRatio{0};
    uint64_t packed = cachedRatio.load(std::memory_order_relaxed);
    if (static_cast<uint32_t>(packed) == 0) {
        ClockRatio ratio = readClockRatio();
        packed = (static_cast<uint64_t>(ratio.numerator) << 32) | ratio.denominator;
        cachedRatio.store(packed, std::memory_order_relaxed);
    }
    return {static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed)};
}

uint64_t monotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint64_t CkuGetAbsoluteNanosec() {
    ClockRatio ratio = cachedClockRatio();
    return monotonicTicks() * ratio.numerator / ratio.denominator;
}

int64_t CkuGetBootTime() { return CkuGetBootTime(kRunningMachine); }

int64_t CkuGetBootTime(std::string_view factsRoot) {
    KuFactFile stat =
        KuFactFile::read(std::filesystem::path(factsRoot) / "proc/stat", kLargestStatFile);
    int error = stat.error;
    std::optional<int64_t> seconds;
    if (stat.ok()) {
        seconds = bootTimeFromStat(stat.bytes);
        // A stat file that holds no boot time is as good as a failed query.
        if (!seconds) error = EINVAL;
    }
    if (!seconds) {
        KuLog(0, "[%s] get boot time fail: %d", "CkuGetBootTime", error);
        return -1;
    }
    return *seconds;
}

namespace {

// The folder the serial number and the model are read from; its absence is logged for caller.
std::optional<KuPlatformDevice> platformDevice(std::string_view factsRoot, const char* caller) {
    auto device = KuPlatformDevice::find(factsRoot);
    if (!device) KuLog(0, "[%s] get platform expert device sevice fail", caller);
    return device;
}

}  // namespace

int32_t CkuGetMachineSerial(char* buffer, int32_t size) {
    return CkuGetMachineSerial(kRunningMachine, buffer, size);
}

int32_t CkuGetMachineSerial(std::string_view factsRoot, char* buffer, int32_t size) {
    static constexpr const char* kName = "CkuGetMachineSerial";
    auto device = platformDevice(factsRoot, kName);
    if (!device) return -1;
    std::size_t textRoom = size > 0 ? readBoundFor(size) - 1 : 0;
    auto serial = device->serialNumber(textRoom);
    if (!serial) {
        KuLog(0, "[%s] get serial value fail", kName);
        return -1;
    }
    // The text and its zero byte must fit, and the text must be UTF-8 to be handed out as such.
    bool fits = buffer && size > 0 && !serial->longer && serial->bytes.size() <= textRoom;
    if (!fits || !Platform::isValidUtf8(serial->bytes)) {
        KuLog(0, "[%s] convert serial string fail", kName);
        return -1;
    }
    std::memcpy(buffer, serial->bytes.data(), serial->bytes.size());
    buffer[serial->bytes.size()] = '\0';
    return 0;
}

int32_t CkuGetMachineModel(char* buffer, int32_t size) {
    return CkuGetMachineModel(kRunningMachine, buffer, size);
}

int32_t CkuGetMachineModel(std::string_view factsRoot, char* buffer, int32_t size) {
    static constexpr const char* kName = "CkuGetMachineModel";
    auto device = platformDevice(factsRoot, kName);
    if (!device) return -1;
    std::size_t largestAccepted = size > 0 ? readBoundFor(size) - 1 : 0;
    auto model = device->model(largestAccepted);
    if (!model) {
        KuLog(0, "[%s] get model value fail", kName);
        return -1;
    }
    // The bytes may be at most one less than the buffer; nothing is copied otherwise.
    if (!buffer || size <= 0 || model->longer || model->bytes.size() > largestAccepted) {
        KuLog(0, "[%s] output buffer too small", kName);
        return -1;
    }
    const std::string& bytes = model->bytes;
    std::memcpy(buffer, bytes.data(), bytes.size());
    // The identifier is stored with its own zero byte, so the last copied byte becomes the end.
    buffer[bytes.empty() ? 0 : bytes.size() - 1] = '\0';
    return 0;
}
