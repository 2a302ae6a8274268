// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuPlatformDevice.h"

#include "statutil/src/KuFactFile.h"

#include <system_error>

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// DMI attributes are lines: the value and a line feed.
void dropLineEnd(std::string& bytes) {
    if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
}

}  // namespace

std::optional<KuPlatformDevice> KuPlatformDevice::find(std::string_view factsRoot) {
    std::filesystem::path root(factsRoot);
    if (auto tree = root / "proc/device-tree"; isFolder(tree)) {
        return KuPlatformDevice(tree, Kind::DeviceTree);
    }
    if (auto dmi = root / "sys/class/dmi/id"; isFolder(dmi)) {
        return KuPlatformDevice(dmi, Kind::Dmi);
    }
    return std::nullopt;
}

std::optional<KuPlatformDevice::Value> KuPlatformDevice::readAttribute(const char* name,
                                                                       std::size_t maxBytes) const {
    KuFactFile file = KuFactFile::read(folder_ / name, maxBytes);
    if (!file.ok()) return std::nullopt;
    return Value{std::move(file.bytes), file.longer};
}

std::optional<KuPlatformDevice::Value> KuPlatformDevice::serialNumber(std::size_t maxBytes) const {
    if (kind_ == Kind::DeviceTree) {
        // One extra byte leaves room for the device tree's own terminator.
        auto value = readAttribute("serial-number", maxBytes + 1);
        if (!value) return value;
        if (auto zero = value->bytes.find('\0'); zero != std::string::npos) {
            value->bytes.resize(zero);
            value->longer = false;
        }
        return value;
    }
    auto value = readAttribute("product_serial", maxBytes + 1);
    if (value && !value->longer) dropLineEnd(value->bytes);
    return value;
}

std::optional<KuPlatformDevice::Value> KuPlatformDevice::model(std::size_t maxBytes) const {
    if (kind_ == Kind::DeviceTree) return readAttribute("model", maxBytes);
    // The DMI product name is a line; give it the device tree's shape, a zero byte at the end.
    auto value = readAttribute("product_name", maxBytes + 1);
    if (!value) return value;
    if (!value->longer) dropLineEnd(value->bytes);
    value->bytes.push_back('\0');
    return value;
}
