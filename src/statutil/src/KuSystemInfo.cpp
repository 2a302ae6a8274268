// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuSystemInfo.h"

#include "statutil/src/CkuSystem.h"
#include "statutil/src/KuBootTime.h"
#include "statutil/src/KuLogUtil.h"
#include "statutil/src/KuOsVersion.h"
#include "statutil/src/KuUtf8.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

// The exception's type as a reader knows it ("std::runtime_error"), which stands in for the name
// the platform's exceptions carry.
std::string exceptionName(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

KuSystemInfo::Settings withMachineReaders(KuSystemInfo::Settings settings) {
    if (!settings.serialReader) {
        settings.serialReader = [](const std::string& root, char* buffer, int32_t size) {
            return CkuGetMachineSerial(root, buffer, size);
        };
    }
    if (!settings.modelReader) {
        settings.modelReader = [](const std::string& root, char* buffer, int32_t size) {
            return CkuGetMachineModel(root, buffer, size);
        };
    }
    return settings;
}

}  // namespace

KuSystemInfo::KuSystemInfo() : KuSystemInfo(Settings{}) {}

KuSystemInfo::KuSystemInfo(Settings settings) : settings_(withMachineReaders(std::move(settings))) {
    UpdateBootTime();
    UpdateSerialNumber();
    UpdateModelName();
    UpdateOsVersion();
}

KuSystemInfo::KuSystemInfo(const KuSystemInfo& other)
    : settings_(other.settings_), fields_(other.snapshot()) {}

KuSystemInfo& KuSystemInfo::operator=(const KuSystemInfo& other) {
    if (this == &other) return *this;
    Fields copied = other.snapshot();
    settings_ = other.settings_;
    std::lock_guard lock(mutex_);
    fields_ = std::move(copied);
    return *this;
}

KuSystemInfo::Fields KuSystemInfo::snapshot() const {
    std::lock_guard lock(mutex_);
    return fields_;
}

// Getters and setters copy under the record's lock, so a value is never seen half-replaced.
template <typename T>
std::optional<T> KuSystemInfo::readField(std::optional<T> Fields::*field) const {
    std::lock_guard lock(mutex_);
    return fields_.*field;
}

template <typename T>
void KuSystemInfo::writeField(std::optional<T> Fields::*field, std::optional<T> value) {
    std::lock_guard lock(mutex_);
    fields_.*field = std::move(value);
}

auto KuSystemInfo::bootTime() const -> std::optional<TimePoint> {
    return readField(&Fields::bootTime);
}
std::optional<std::string> KuSystemInfo::serialNum() const { return readField(&Fields::serialNum); }
std::optional<std::string> KuSystemInfo::modelName() const { return readField(&Fields::modelName); }
std::optional<std::string> KuSystemInfo::osVersion() const { return readField(&Fields::osVersion); }
std::optional<std::string> KuSystemInfo::prodDescr() const { return readField(&Fields::prodDescr); }
std::optional<std::string> KuSystemInfo::purchCountry() const {
    return readField(&Fields::purchCountry);
}
std::optional<std::string> KuSystemInfo::covEndData() const {
    return readField(&Fields::covEndData);
}

void KuSystemInfo::setBootTime(std::optional<TimePoint> value) {
    writeField(&Fields::bootTime, std::move(value));
}
void KuSystemInfo::setSerialNum(std::optional<std::string> value) {
    writeField(&Fields::serialNum, std::move(value));
}
void KuSystemInfo::setModelName(std::optional<std::string> value) {
    writeField(&Fields::modelName, std::move(value));
}
void KuSystemInfo::setOsVersion(std::optional<std::string> value) {
    writeField(&Fields::osVersion, std::move(value));
}
void KuSystemInfo::setProdDescr(std::optional<std::string> value) {
    writeField(&Fields::prodDescr, std::move(value));
}
void KuSystemInfo::setPurchCountry(std::optional<std::string> value) {
    writeField(&Fields::purchCountry, std::move(value));
}
void KuSystemInfo::setCovEndData(std::optional<std::string> value) {
    writeField(&Fields::covEndData, std::move(value));
}

std::optional<KuSystemInfo::TimePoint> KuSystemInfo::UpdateBootTime() {
    int64_t seconds = CkuGetBootTime(settings_.factsRoot);
    if (seconds == -1) return std::nullopt;
    if (seconds < 0 || seconds > kLatestBootTime) {
        KuLog(0, "[%s] boot time out of range: %lld", "-[KuSystemInfo UpdateBootTime]", seconds);
        return std::nullopt;
    }
    TimePoint bootTime{std::chrono::seconds(seconds)};
    writeField(&Fields::bootTime, std::optional(bootTime));
    return bootTime;
}

auto KuSystemInfo::readBufferFact(const BufferFactReader& reader, const char* operationName) const
    -> std::optional<FactBuffer> {
    FactBuffer buffer{};
    try {
        if (reader(settings_.factsRoot, buffer.data(), static_cast<int32_t>(buffer.size())) == -1)
            return std::nullopt;
    } catch (const std::exception& exception) {
        KuLog(0, "[%s] exception: %@: %@", operationName, exceptionName(exception),
              exception.what());
        return std::nullopt;
    } catch (...) {
        KuLog(0, "[%s] exception: %@: %@", operationName, "unknown exception", "");
        return std::nullopt;
    }
    return buffer;
}

std::optional<std::string> KuSystemInfo::updateTextFact(const BufferFactReader& reader,
                                                        const char* operationName,
                                                        std::optional<std::string> Fields::*field) {
    auto buffer = readBufferFact(reader, operationName);
    if (!buffer) return std::nullopt;
    // Bytes that are not UTF-8 give no text, and the field is cleared to say so.
    auto text = utf8TextUpToZero(std::string_view(buffer->data(), buffer->size()));
    writeField(field, text);
    return text;
}

std::optional<std::string> KuSystemInfo::UpdateSerialNumber() {
    return updateTextFact(settings_.serialReader, "-[KuSystemInfo UpdateSerialNumber]",
                          &Fields::serialNum);
}

std::optional<std::string> KuSystemInfo::UpdateModelName() {
    return updateTextFact(settings_.modelReader, "-[KuSystemInfo UpdateModelName]",
                          &Fields::modelName);
}

std::string KuSystemInfo::UpdateOsVersion() {
    std::string version = KuOsVersion::read(settings_.factsRoot).text();
    writeField(&Fields::osVersion, std::optional(version));
    return version;
}

std::string KuSystemInfo::description() const { return "KuSystemInfo class"; }
