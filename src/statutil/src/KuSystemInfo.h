// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

// A record of facts about this computer: boot time, serial number, model identifier and system
// version, gathered when the record is made, plus three warranty facts fetched on request from the
// hardware vendor's warranty-check service. Every getter and setter is atomic with respect to the
// others, so a reader on another thread never sees a half-replaced value.
class KuSystemInfo {
  public:
    // Reads one buffer fact (serial number or model) below a facts root into a caller's buffer;
    // 0 on success, -1 on failure, like CkuGetMachineSerial and CkuGetMachineModel.
    using BufferFactReader =
        std::function<int32_t(const std::string& factsRoot, char* buffer, int32_t size)>;

    struct Settings {
        // Folder under which /proc, /sys and /etc are read; tests give a fixture tree.
        std::string factsRoot = "/";
        // The vendor's warranty-check host and the scheme used to reach it.
        std::string warrantyHost = "selfsolve.apple.com";
        std::string warrantyScheme = "https";
        // Empty means the machine's own readers (CkuGetMachineSerial, CkuGetMachineModel).
        BufferFactReader serialReader;
        BufferFactReader modelReader;
    };

    // Whole seconds: a boot time has no finer grain, and seconds reach the year 9999 and far
    // beyond without overflow, which a nanosecond clock value does not (it ends in 2262).
    using TimePoint = std::chrono::sys_seconds;

    // Both run UpdateBootTime, UpdateSerialNumber, UpdateModelName and UpdateOsVersion, in this
    // order, ignoring their results.
    KuSystemInfo();
    explicit KuSystemInfo(Settings settings);

    KuSystemInfo(const KuSystemInfo& other);
    KuSystemInfo& operator=(const KuSystemInfo& other);

    std::optional<TimePoint> bootTime() const;
    std::optional<std::string> serialNum() const;
    std::optional<std::string> modelName() const;
    std::optional<std::string> osVersion() const;
    std::optional<std::string> prodDescr() const;
    std::optional<std::string> purchCountry() const;
    std::optional<std::string> covEndData() const;

    void setBootTime(std::optional<TimePoint> value);
    void setSerialNum(std::optional<std::string> value);
    void setModelName(std::optional<std::string> value);
    void setOsVersion(std::optional<std::string> value);
    void setProdDescr(std::optional<std::string> value);
    void setPurchCountry(std::optional<std::string> value);
    void setCovEndData(std::optional<std::string> value);

    // Each returns the new value, or none when the fact could not be read; a failed update
    // leaves its field as it was. A boot time after the year 9999 counts as unreadable.
    std::optional<TimePoint> UpdateBootTime();
    std::optional<std::string> UpdateSerialNumber();
    std::optional<std::string> UpdateModelName();
    // Always sets osVersion, "major.minor.fix" with 0 for every part the system does not give.
    std::string UpdateOsVersion();

    // Fetches the three warranty fields when any is missing (a blocking GET of up to 20 seconds);
    // true when all three are set afterwards. Sends nothing without a serial number.
    bool RetrieveProductInformation();

    // Always "KuSystemInfo class", whatever the fields hold.
    std::string description() const;

    const Settings& settings() const { return settings_; }

  private:
    struct Fields {
        std::optional<TimePoint> bootTime;
        std::optional<std::string> serialNum;
        std::optional<std::string> modelName;
        std::optional<std::string> osVersion;
        std::optional<std::string> prodDescr;
        std::optional<std::string> purchCountry;
        std::optional<std::string> covEndData;
    };

    using FactBuffer = std::array<char, 200>;

    Fields snapshot() const;
    template <typename T>
    std::optional<T> readField(std::optional<T> Fields::*field) const;
    template <typename T>
    void writeField(std::optional<T> Fields::*field, std::optional<T> value);
    // The buffer a reader filled, or none when it failed or threw.
    std::optional<FactBuffer> readBufferFact(const BufferFactReader& reader,
                                             const char* operationName) const;
    std::optional<std::string> updateTextFact(const BufferFactReader& reader,
                                              const char* operationName,
                                              std::optional<std::string> Fields::*field);

    Settings settings_;
    mutable std::mutex mutex_;  // guards fields_ only; never held across a read or a request
    Fields fields_;
};
