// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ratios.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ChildRun.h"
#include "VolumeGenerator.h"

namespace {

using Command = std::vector<std::string>;

struct Timings {
    std::vector<double> seconds;
    long peakKilobytes = 0;
    bool failed = false;

    void add(const ChildRun& run) {
        // The tool exits 1 when it finds something: only a run that did not end normally fails.
        failed =
            failed || run.status == -1 || !WIFEXITED(run.status) || WEXITSTATUS(run.status) > 1;
        seconds.push_back(run.seconds);
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    }
    double median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return 0;
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
};

struct PairTimings {
    Timings first;
    Timings second;
    double ratio() const { return first.median() / second.median(); }
    bool failed() const { return first.failed || second.failed; }
};

// Runs the two commands one after the other, pairs times over, after one unmeasured run of each
// (warm caches for both), so a change in the machine's load falls on both alike.
PairTimings interleaved(const Command& first, const Command& second, int pairs) {
    runChild(first, true);
    runChild(second, true);
    PairTimings timings;
    for (int i = 0; i < pairs; ++i) {
        timings.first.add(runChild(first, true));
        timings.second.add(runChild(second, true));
    }
    return timings;
}

long kilobytesIn(const std::string& file) {
    long kilobytes = 0;
    if (std::FILE* stream = std::fopen(file.c_str(), "r")) {
        if (std::fscanf(stream, "%ld", &kilobytes) != 1) kilobytes = 0;
        std::fclose(stream);
    }
    return kilobytes;
}

// Runs command runs times (after one unmeasured run) through bench_peak_of, which gives the
// program's own peak memory: counted from this process, it would include this one's.
Timings repeatedWithPeak(const std::string& peakOf, const Command& command, int runs,
                         const std::string& resultFile) {
    Command wrapped = {peakOf, resultFile};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    runChild(wrapped, true);
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        ChildRun run = runChild(wrapped, true);
        run.peakKilobytes = kilobytesIn(resultFile);
        timings.add(run);
    }
    return timings;
}

Command scanOf(const RatioPrograms& programs, const GeneratedVolume& volume) {
    return {programs.tool, "scan", "--root", volume.root, "--home", volume.home, "--json"};
}

Command rawReadOf(const RatioPrograms& programs, const GeneratedVolume& volume) {
    return {programs.rawReader, volume.home + "/Library/LaunchAgents",
            volume.root + "/Library/LaunchAgents", volume.root + "/Library/LaunchDaemons"};
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

bool printCommandLineRatios(const RatioPrograms& programs, const RatioSizes& sizes,
                            const std::string& scratch) {
    std::printf("generating %zu launch property lists...\n", sizes.lists);
    const GeneratedVolume volume = generateServices(scratch + "/lists", sizes.lists);
    const Command scan = scanOf(programs, volume);
    bool ran = true;

    const PairTimings raw = interleaved(scan, rawReadOf(programs, volume), sizes.pairs);
    ran = ran && !raw.failed();
    std::printf(
        "1. scan --json of %zu lists vs reading them raw: %.1f ms vs %.1f ms, %.2fx "
        "(goal <= 1.50: %s)\n",
        sizes.lists, raw.first.median() * 1e3, raw.second.median() * 1e3, raw.ratio(),
        verdict(raw.ratio() <= 1.5));

    const Command model = {programs.python, programs.model, volume.root, volume.home};
    const PairTimings modelled = interleaved(model, scan, std::max(3, sizes.pairs / 3));
    ran = ran && !modelled.failed();
    std::printf(
        "2. the same scan vs a plistlib model of it: %.1f ms vs %.1f ms, %.1fx faster "
        "(goal >= 10: %s)\n",
        modelled.second.median() * 1e3, modelled.first.median() * 1e3, modelled.ratio(),
        verdict(modelled.ratio() >= 10));

    std::printf("generating %zu launch property lists...\n", sizes.largeLists);
    const GeneratedVolume large = generateServices(scratch + "/large", sizes.largeLists);
    const std::string peakFile = scratch + "/peak";
    const Timings small = repeatedWithPeak(programs.peakOf, scan, 3, peakFile);
    const Timings big = repeatedWithPeak(programs.peakOf, scanOf(programs, large), 3, peakFile);
    ran = ran && !small.failed && !big.failed;
    const double growth = (big.median() / static_cast<double>(sizes.largeLists)) /
                          (small.median() / static_cast<double>(sizes.lists));
    const double peakMiB = static_cast<double>(big.peakKilobytes) / 1024.0;
    std::printf(
        "3. %zu -> %zu lists: %.2f s -> %.2f s, %.2fx the time per list (linear: about 1); peak "
        "memory %.1f MiB -> %.1f MiB (goal: linear, <= 64 MiB: %s)\n",
        sizes.lists, sizes.largeLists, small.median(), big.median(), growth,
        static_cast<double>(small.peakKilobytes) / 1024.0, peakMiB,
        verdict(growth <= 1.25 && peakMiB <= 64));

    const PairTimings start =
        interleaved({programs.tool, "--version"}, {programs.hello}, sizes.pairs * 4);
    ran = ran && !start.failed();
    std::printf(
        "4. dezizavure --version vs a C program printing a line: %.2f ms vs %.2f ms, %.1fx "
        "(goal <= 2: %s)\n",
        start.first.median() * 1e3, start.second.median() * 1e3, start.ratio(),
        verdict(start.ratio() <= 2));
    return ran;
}
