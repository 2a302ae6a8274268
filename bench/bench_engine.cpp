// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the engine against the plain work it cannot avoid:
//  (a) a scan of a volume with N launch property lists against reading the same files raw;
//  (b) the Launch Services cache sweep of a /var/folders tree of M entries against `find` over the
//      same tree, with the sweep's peak memory (it runs in a process of its own);
//  (c) a scan of a volume with B application bundles (in /Applications and the home's) against
//      reading their Info.plist files raw;
//  (d) a clean whose trojan is a folder of K files (10,000 by default), with the quarantine store
//      keeping every one of them against the same clean without the store.
// With --ratios it prints instead the command-line tool's ratios that bench/ratios reports (see
// Ratios.h), each pair of programs run interleaved.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "KuDeziZavure.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/FileManager.h"
#include "Ratios.h"
#include "Session/TargetSession.h"
#include "VolumeGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::size_t services = 10000;
    std::size_t cacheEntries = 1000000;
    std::size_t bundles = 300;
    std::size_t keptFiles = 10000;
    int repeat = 5;
    std::string sweepOnlyRoot;  // internal: run one sweep in this process and exit
    bool ratios = false;
    RatioSizes ratioSizes;
    std::string tool = DEZI_BENCH_TOOL;  // the dezizavure the ratios run
};

double secondsOf(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bestOf(int repeat, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) best = std::min(best, secondsOf(work));
    return best;
}

KuDeziZavure offlineEngine(const std::string& root, const std::string& home) {
    return KuDeziZavure(Platform::TargetVolume(root, home), Platform::LaunchctlRunner::offline());
}

int sweepOnly(const std::string& root) {
    // Only /etc/launchd.conf is infected, so removal deletes it and sweeps the caches.
    KuDeziZavure engine = offlineEngine(root, root + "/Users/nobody");
    engine.scan();
    engine.remove();
    return 0;
}

// The plain work a scan cannot avoid: reading every file whole, with the bytes read. The first
// read warms the page cache for both sides.
struct RawRead {
    double seconds = 0;
    std::size_t bytes = 0;
};

RawRead rawReadOf(const std::vector<std::string>& paths, int repeat) {
    RawRead raw;
    auto readAll = [&] {
        raw.bytes = 0;
        for (const auto& path : paths) {
            raw.bytes += Platform::FileManager::readRegularFile(path, 1 << 25).value_or("").size();
        }
    };
    readAll();
    raw.seconds = bestOf(repeat, readAll);
    return raw;
}

void benchmarkScan(const std::string& root, std::size_t services, int repeat) {
    std::printf("generating %zu launch property lists...\n", services);
    GeneratedVolume volume = generateServices(root, services);
    const RawRead read = rawReadOf(volume.serviceFiles, repeat);
    const double raw = read.seconds;
    const std::size_t rawBytes = read.bytes;
    KuDeziZavure engine = offlineEngine(volume.root, volume.home);
    std::size_t found = 0;
    double scan = bestOf(repeat, [&] { found = engine.scan().at("OSX/Flashback").size(); });
    std::printf(
        "(a) scan of %zu services (%zu infected, %zu bytes): scan %.3f s, raw read %.3f s, "
        "ratio %.2f (target <= 2.00); Flashback paths %zu\n",
        services, volume.infectedServices, rawBytes, scan, raw, scan / raw, found);
    // The same scan as both front ends run it: through the session, with every place counted
    // for a progress display and a stop checked before each file.
    const Session::TargetSession session(Session::Target(volume.root, {volume.home}));
    double watched = bestOf(repeat, [&] {
        Session::RunControl control;
        session.scan(&control);
    });
    std::printf("(a') the same scan through the session, watched: %.3f s, ratio %.2f\n", watched,
                watched / raw);
}

void benchmarkBundles(const std::string& root, std::size_t bundles, int repeat) {
    std::printf("generating %zu application bundles...\n", bundles);
    GeneratedBundles volume = generateBundles(root, bundles);
    const RawRead read = rawReadOf(volume.infoPlists, repeat);
    const double raw = read.seconds;
    const std::size_t rawBytes = read.bytes;
    KuDeziZavure engine = offlineEngine(volume.root, volume.home);
    std::size_t found = 0;
    double scan = bestOf(repeat, [&] {
        ScanResult result = engine.scan();
        found = result.contains("OSX/Flashback") ? result.at("OSX/Flashback").size() : 0;
    });
    // What every scan costs whatever the volume holds: the same scan of an empty volume.
    const std::string empty = root + "-empty";
    std::filesystem::create_directories(empty + "/Users/bench");
    KuDeziZavure emptyEngine = offlineEngine(empty, empty + "/Users/bench");
    double fixed = bestOf(repeat, [&] { emptyEngine.scan(); });
    std::printf(
        "(c) scan of %zu application bundles (%zu injected, %zu bytes of Info.plist): scan %.4f s "
        "(%.4f s of it any scan's), raw read %.4f s, ratio %.2f, of the bundles' share %.2f "
        "(target <= 2.00); Flashback paths %zu\n",
        bundles, volume.injected, rawBytes, scan, fixed, raw, scan / raw, (scan - fixed) / raw,
        found);
}

void benchmarkSweep(const std::string& self, const std::string& root, std::size_t entries,
                    int repeat) {
    std::printf("generating a /var/folders tree of %zu entries...\n", entries);
    GeneratedVolume volume;
    volume.root = root;
    generateCacheTree(volume, entries);
    std::filesystem::create_directories(root + "/etc");
    std::string folders = root + "/var/folders";
    runChild({"/usr/bin/find", folders}, true);  // warm the inode cache

    double find = 1e30;
    double sweep = 1e30;
    long peak = 0;
    for (int i = 0; i < repeat; ++i) {
        find = std::min(find, runChild({"/usr/bin/find", folders}, true).seconds);
        restoreCacheFiles(volume);
        std::FILE* conf = std::fopen((root + "/etc/launchd.conf").c_str(), "w");
        std::fputs("setenv DYLD_INSERT_LIBRARIES /x\n", conf);
        std::fclose(conf);
        ChildRun run = runChild({self, "--sweep-only", root}, true);
        sweep = std::min(sweep, run.seconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    std::printf(
        "(b) sweep of %zu entries (%zu caches): sweep %.3f s, find %.3f s, ratio %.2f "
        "(target <= 1.50); sweep peak memory %.1f MiB (target <= 32)\n",
        volume.cacheEntries, volume.cacheFiles.size(), sweep, find, sweep / find, peak / 1024.0);
}

// One clean of a freshly generated volume, through the session as both front ends run it; its
// seconds, or a negative number when it did not remove the trojan.
double timedClean(const std::string& root, std::size_t files,
                  const std::optional<std::string>& store) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    GeneratedVolume volume = generateTrojanFolder(root, files);
    if (store) std::filesystem::remove_all(*store, ignored);
    ::sync();
    const Session::TargetSession session(Session::Target(volume.root, {volume.home}));
    Session::CleanOutcome outcome;
    const double seconds = secondsOf([&] { outcome = session.clean({false, store}); });
    const bool removed =
        !outcome.refused() && outcome.remaining.isEmpty() &&
        !std::filesystem::exists(root + "/Library/Application Support/google/startp");
    return removed ? seconds : -1;
}

void benchmarkClean(const std::string& scratch, std::size_t files, int repeat) {
    std::printf("cleaning a trojan folder of %zu files, with and without the store...\n", files);
    const std::string root = scratch + "/clean";
    const std::string store = scratch + "/store";
    double without = 1e30;
    double with = 1e30;
    for (int i = 0; i < repeat; ++i) {
        const double plain = timedClean(root, files, std::nullopt);
        const double kept = timedClean(root, files, store);
        if (plain < 0 || kept < 0) {
            std::printf("(c) the clean did not remove the trojan; no figures\n");
            return;
        }
        without = std::min(without, plain);
        with = std::min(with, kept);
    }
    std::printf(
        "(c) clean of %zu kept files: with the store %.3f s, without %.3f s, ratio %.2f "
        "(target <= 3.00)\n",
        files, with, without, with / without);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--ratios") {
            options.ratios = true;
            --i;  // takes no value
            continue;
        }
        if (i + 1 >= argc) break;
        if (flag == "--services") options.services = std::stoul(argv[i + 1]);
        if (flag == "--cache-entries") options.cacheEntries = std::stoul(argv[i + 1]);
        if (flag == "--bundles") options.bundles = std::stoul(argv[i + 1]);
        if (flag == "--kept-files") options.keptFiles = std::stoul(argv[i + 1]);
        if (flag == "--repeat") options.repeat = std::stoi(argv[i + 1]);
        if (flag == "--sweep-only") options.sweepOnlyRoot = argv[i + 1];
        if (flag == "--lists") options.ratioSizes.lists = std::stoul(argv[i + 1]);
        if (flag == "--large-lists") options.ratioSizes.largeLists = std::stoul(argv[i + 1]);
        if (flag == "--pairs") options.ratioSizes.pairs = std::stoi(argv[i + 1]);
        if (flag == "--tool") options.tool = argv[i + 1];
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    // The engine's finding lines would drown the figures.
    Platform::DiagnosticLog::setSink([](std::string_view) {});
    if (!options.sweepOnlyRoot.empty()) return sweepOnly(options.sweepOnlyRoot);

    std::string scratch = "/var/tmp/dezizavure-bench-XXXXXX";
    if (!mkdtemp(scratch.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    bool ran = true;
    if (options.ratios) {
        const RatioPrograms programs{options.tool, DEZI_BENCH_RAW_READ, DEZI_BENCH_HELLO,
                                     DEZI_BENCH_MODEL, DEZI_BENCH_PEAK_OF};
        ran = printCommandLineRatios(programs, options.ratioSizes, scratch);
    } else {
        benchmarkScan(scratch + "/scan", options.services, options.repeat);
        benchmarkBundles(scratch + "/bundles", options.bundles, options.repeat);
        benchmarkSweep(self, scratch + "/sweep", options.cacheEntries, options.repeat);
        benchmarkClean(scratch, options.keptFiles, options.repeat);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!ran) std::fprintf(stderr, "a program of the ratios failed to run\n");
    return ran ? 0 : 1;
}
