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

// A bundle's Info.plist as an application ships it: identity, version, documents, a few settings;
// about three kilobytes.
std::string infoPlist(std::size_t index, bool environment, bool injected) {
    const std::string name = "Application" + std::to_string(index);
    std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>CFBundleDevelopmentRegion</key>\n\t<string>en</string>\n"
        "\t<key>CFBundleExecutable</key>\n\t<string>" +
        name +
        "</string>\n"
        "\t<key>CFBundleIdentifier</key>\n\t<string>com.example." +
        name +
        "</string>\n"
        "\t<key>CFBundleInfoDictionaryVersion</key>\n\t<string>6.0</string>\n"
        "\t<key>CFBundleName</key>\n\t<string>" +
        name +
        "</string>\n"
        "\t<key>CFBundlePackageType</key>\n\t<string>APPL</string>\n"
        "\t<key>CFBundleShortVersionString</key>\n\t<string>4.2.1</string>\n"
        "\t<key>CFBundleVersion</key>\n\t<string>4210</string>\n"
        "\t<key>LSMinimumSystemVersion</key>\n\t<string>10.13</string>\n"
        "\t<key>NSHighResolutionCapable</key>\n\t<true/>\n"
        "\t<key>NSPrincipalClass</key>\n\t<string>NSApplication</string>\n"
        "\t<key>NSHumanReadableCopyright</key>\n\t<string>Copyright 2012 Example</string>\n"
        "\t<key>CFBundleDocumentTypes</key>\n\t<array>\n";
    for (const char* type : {"public.plain-text", "public.html", "public.rtf", "public.image"}) {
        body += std::string(
                    "\t\t<dict>\n\t\t\t<key>CFBundleTypeRole</key>\n\t\t\t<string>Viewer"
                    "</string>\n\t\t\t<key>LSItemContentTypes</key>\n\t\t\t<array>\n"
                    "\t\t\t\t<string>") +
                type + "</string>\n\t\t\t</array>\n\t\t</dict>\n";
    }
    body +=
        "\t</array>\n"
        "\t<key>CFBundleURLTypes</key>\n\t<array>\n\t\t<dict>\n"
        "\t\t\t<key>CFBundleURLName</key>\n\t\t\t<string>Web site URL</string>\n"
        "\t\t\t<key>CFBundleURLSchemes</key>\n\t\t\t<array>\n\t\t\t\t<string>http</string>\n"
        "\t\t\t\t<string>https</string>\n\t\t\t</array>\n\t\t</dict>\n\t</array>\n";
    if (environment || injected) {
        body +=
            "\t<key>LSEnvironment</key>\n\t<dict>\n\t\t<key>MallocNanoZone</key>\n"
            "\t\t<string>0</string>\n";
        if (injected) {
            body += "\t\t<key>DYLD_INSERT_LIBRARIES</key>\n\t\t<string>/Users/Shared/.lib" +
                    std::to_string(index) + ".dylib</string>\n";
        }
        body += "\t</dict>\n";
    }
    body += "</dict>\n</plist>\n";
    return body;
}

}  // namespace

GeneratedBundles generateBundles(const std::string& root, std::size_t bundles) {
    GeneratedBundles volume;
    volume.root = root;
    volume.home = root + "/Users/bench";
    const fs::path folders[] = {fs::path(root) / "Applications",
                                fs::path(volume.home) / "Applications"};
    for (std::size_t i = 0; i < bundles; ++i) {
        bool injected = i % 150 == 11;  // a couple in three hundred
        const fs::path folder = folders[i % 10 == 9 ? 1 : 0];
        const fs::path contents =
            folder / ("Application" + std::to_string(i) + ".app") / "Contents";
        fs::create_directories(contents / "MacOS");
        writeFile(contents / "MacOS" / ("Application" + std::to_string(i)), "binary");
        writeFile(contents / "Info.plist", infoPlist(i, i % 10 == 3, injected));
        volume.infoPlists.push_back((contents / "Info.plist").string());
        if (injected) ++volume.injected;
    }
    return volume;
}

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
