// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Builds a synthetic Mac volume for the benchmarks: launch property lists in the three service
// folders (a few of them starting hidden programs) and a /var/folders tree shaped like the real
// one (per-user folders, each with C/, T/ and -Caches-/ below), with a couple of Launch Services
// caches per user.
struct GeneratedVolume {
    std::string root;
    std::string home;
    std::vector<std::string> serviceFiles;  // every launch property list written
    std::size_t infectedServices = 0;
    std::size_t cacheEntries = 0;         // entries below /var/folders
    std::vector<std::string> cacheFiles;  // the matching caches, relative to /var/folders
};

// Application bundles, each with a realistic Info.plist: most directly in /Applications, one in
// ten in the home's own Applications; one in ten carries a harmless LSEnvironment, and a couple
// inject a library as Flashback does.
struct GeneratedBundles {
    std::string root;
    std::string home;
    std::vector<std::string> infoPlists;  // every bundle's Info.plist written
    std::size_t injected = 0;
};

GeneratedVolume generateServices(const std::string& root, std::size_t services);
GeneratedBundles generateBundles(const std::string& root, std::size_t bundles);

// An OSX/Olyx.A infection whose program is a folder of `files` small files (a hundred to a
// folder), started by the launch agent of the home ROOT/Users/bench.
GeneratedVolume generateTrojanFolder(const std::string& root, std::size_t files);
void generateCacheTree(GeneratedVolume& volume, std::size_t entries);
// Puts back the cache files that a sweep deleted, so the sweep can be measured again.
void restoreCacheFiles(const GeneratedVolume& volume);
