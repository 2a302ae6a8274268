// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>

// Machine facts as plain functions. Each failure is logged at level 0 through KuLog and reported
// as -1; nothing is thrown. The forms without a facts root read the running machine ("/"); the
// others read /proc and /sys below the given folder, which is how tests give a fixture machine.

// Nanoseconds on the monotonic clock, from an arbitrary fixed origin.
uint64_t CkuGetAbsoluteNanosec();

// Whole seconds from 1970-01-01 00:00:00 UTC to the last system start, or -1.
int64_t CkuGetBootTime();
int64_t CkuGetBootTime(std::string_view factsRoot);

// Write the serial number or the model identifier into buffer as UTF-8 with a zero byte at the
// end; 0 on success, -1 on failure. A refused model leaves the buffer untouched.
int32_t CkuGetMachineSerial(char* buffer, int32_t size);
int32_t CkuGetMachineSerial(std::string_view factsRoot, char* buffer, int32_t size);
int32_t CkuGetMachineModel(char* buffer, int32_t size);
int32_t CkuGetMachineModel(std::string_view factsRoot, char* buffer, int32_t size);
