// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The folder that describes the machine itself: the firmware's device tree where there is one
// (the same tree the serial number and model come from on machines that boot from one), else the
// DMI identity folder that PC firmware fills in.
class KuPlatformDevice {
  public:
    // An attribute's value, or as much of it as was asked for.
    struct Value {
        std::string bytes;
        bool longer = false;  // the attribute holds more than bytes
    };

    // None when the machine below factsRoot has neither folder.
    static std::optional<KuPlatformDevice> find(std::string_view factsRoot);

    // The serial number as text, without terminator or line end; none when it cannot be read.
    std::optional<Value> serialNumber(std::size_t maxBytes) const;
    // The model identifier as bytes that end in one zero byte; none when it cannot be read.
    std::optional<Value> model(std::size_t maxBytes) const;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    enum class Kind { DeviceTree, Dmi };

    KuPlatformDevice(std::filesystem::path folder, Kind kind)
        : folder_(std::move(folder)), kind_(kind) {}

    std::optional<Value> readAttribute(const char* name, std::size_t maxBytes) const;

    std::filesystem::path folder_;
    Kind kind_;
};
