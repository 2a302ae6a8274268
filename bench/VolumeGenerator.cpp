// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VolumeGenerator.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string launchPlist(std::size_t index, bool infected) {
    std::string program = infected ? "/Library/Application Support/.update" + std::to_string(index)
                                   : "/usr/libexec/service" + std::to_string(index);
    // A realistic agent: label, arguments, a few settings; a little over a kilobyte.
    std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Label</key>\n\t<string>com.example.service" +
        std::to_string(index) +
        "</string>\n"
        "\t<key>ProgramArguments</key>\n\t<array>\n\t\t<string>" +
        program +
        "</string>\n\t\t<string>--daemon</string>\n\t\t<string>--verbose</string>\n\t</array>\n"
        "\t<key>RunAtLoad</key>\n\t<true/>\n\t<key>KeepAlive</key>\n\t<dict>\n"
        "\t\t<key>SuccessfulExit</key>\n\t\t<false/>\n\t</dict>\n"
        "\t<key>StandardOutPath</key>\n\t<string>/var/log/service.log</string>\n"
        "\t<key>EnvironmentVariables</key>\n\t<dict>\n\t\t<key>PATH</key>\n"
        "\t\t<string>/usr/bin:/bin:/usr/sbin:/sbin</string>\n\t</dict>\n"
        "\t<key>ThrottleInterval</key>\n\t<integer>30</integer>\n"
        "</dict>\n</plist>\n";
    return body;
}

}  // namespace

GeneratedVolume generateServices(const std::string& root, std::size_t services) {
    GeneratedVolume volume;
    volume.root = root;
    volume.home = root + "/Users/bench";
    const fs::path folders[] = {fs::path(volume.home) / "Library/LaunchAgents",
                                fs::path(root) / "Library/LaunchAgents",
                                fs::path(root) / "Library/LaunchDaemons"};
    for (const auto& folder : folders) fs::create_directories(folder);
    for (std::size_t i = 0; i < services; ++i) {
        bool infected = i % 2500 == 7;  // a handful in ten thousand
        fs::path path = folders[i % 3] / ("com.example.service" + std::to_string(i) + ".plist");
        writeFile(path, launchPlist(i, infected));
        volume.serviceFiles.push_back(path.string());
        if (infected) ++volume.infectedServices;
    }
    fs::create_directories(fs::path(root) / "etc");
    writeFile(fs::path(root) / "etc/launchd.conf", "setenv DYLD_INSERT_LIBRARIES /x\n");
    return volume;
}

GeneratedVolume generateTrojanFolder(const std::string& root, std::size_t files) {
    GeneratedVolume volume;
    volume.root = root;
    volume.home = root + "/Users/bench";
    const std::string program = "/Library/Application Support/google/startp";
    const fs::path agents = fs::path(volume.home) / "Library/LaunchAgents";
    fs::create_directories(agents);
    writeFile(agents / "www.google.com.tstart.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "<key>Label</key><string>www.google.com.tstart</string>\n"
              "<key>Program</key><string>" +
                  program + "</string>\n</dict>\n</plist>\n");
    const std::string content(512, 'x');
    for (std::size_t i = 0; i < files; ++i) {
        const fs::path folder = fs::path(root + program) / ("part" + std::to_string(i / 100));
        if (i % 100 == 0) fs::create_directories(folder);
        writeFile(folder / ("file" + std::to_string(i)), content);
    }
    volume.serviceFiles.push_back((agents / "www.google.com.tstart.plist").string());
    return volume;
}

void generateCacheTree(GeneratedVolume& volume, std::size_t entries) {
    fs::path folders = fs::path(volume.root) / "var/folders";
    // Each user: 3 folders (xx, user, C) plus T and -Caches-; ~2,000 files a user.
    constexpr std::size_t kFilesPerUser = 2000;
    std::size_t written = 0;
    for (std::size_t user = 0; written < entries; ++user) {
        fs::path userFolder = folders / ("b" + std::to_string(user % 64)) /
                              ("user" + std::to_string(user) + "_0000gn");
        const fs::path subfolders[] = {userFolder / "C", userFolder / "T", userFolder / "0",
                                       userFolder / "C" / "com.apple.Safari"};
        for (const auto& sub : subfolders) fs::create_directories(sub);
        written += 6;
        for (const char* cache : {"com.apple.LaunchServices-034501.csstore",
                                  "com.apple.LaunchServices-025501.csstore"}) {
            fs::path relative = fs::relative(userFolder / "C" / cache, folders);
            writeFile(folders / relative, "cache");
            volume.cacheFiles.push_back(relative.string());
            ++written;
        }
        for (std::size_t f = 0; f < kFilesPerUser && written < entries; ++f, ++written) {
            writeFile(subfolders[f % 4] / ("item" + std::to_string(f) + ".db"), "");
        }
    }
    volume.cacheEntries = written;
}

void restoreCacheFiles(const GeneratedVolume& volume) {
    fs::path folders = fs::path(volume.root) / "var/folders";
    for (const auto& relative : volume.cacheFiles) writeFile(folders / relative, "cache");
}
