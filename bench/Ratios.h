// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

// The programs the command-line ratios set side by side.
struct RatioPrograms {
    std::string tool;       // dezizavure
    std::string rawReader;  // lists folders and reads their files, nothing more (raw_read.c)
    std::string hello;      // a C program that prints a line (hello.c)
    std::string model;      // the plistlib model of a scan (plistlib_model.py)
    std::string peakOf;     // runs a program and tells its peak memory (peak_of.c)
    std::string python = "/usr/bin/python3";
};

struct RatioSizes {
    std::size_t lists = 10000;        // the scan pairs
    std::size_t largeLists = 200000;  // the growth to this many
    int pairs = 11;                   // pairs of quick runs; the slow ones take fewer
};

// Prints the command-line tool's four ratios, each pair run interleaved in this one run, on
// volumes generated below scratch: the scan against the raw read and against the plistlib model,
// the growth of the scan with the number of lists and its peak memory, and `--version` against
// the C program. Returns false when a program did not run.
bool printCommandLineRatios(const RatioPrograms& programs, const RatioSizes& sizes,
                            const std::string& scratch);
