// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TempTree.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Fixture machines: the /proc, /sys and /etc files the machine facts are read from.
namespace FactsFixture {

inline constexpr std::string_view kDmi = "sys/class/dmi/id/";
inline constexpr std::string_view kDeviceTree = "proc/device-tree/";

// How an expected file is (not) there. The tests run as root, so an unreadable file is a
// folder in its place (reading fails with EISDIR) or a link to nothing. A named pipe with no
// writer, or a link to an endless device, would hang or flood a reader that trusted it.
enum class Shape { File, Missing, Folder, DanglingLink, NamedPipe, DeviceLink };

inline void place(const TestSupport::TempTree& tree, const std::string& relative, Shape shape,
                  std::string_view content = {}) {
    switch (shape) {
        case Shape::File:
            tree.write(relative, content);
            break;
        case Shape::Missing:
            tree.mkdir(std::filesystem::path(relative).parent_path().string());
            break;
        case Shape::Folder:
            tree.mkdir(relative);
            break;
        case Shape::DanglingLink:
            tree.mkdir(std::filesystem::path(relative).parent_path().string());
            std::filesystem::create_symlink(tree / "nowhere", tree / relative);
            break;
        case Shape::NamedPipe:
            tree.mkdir(std::filesystem::path(relative).parent_path().string());
            ::mkfifo((tree / relative).c_str(), 0644);
            break;
        case Shape::DeviceLink:
            tree.mkdir(std::filesystem::path(relative).parent_path().string());
            std::filesystem::create_symlink("/dev/zero", tree / relative);
            break;
    }
}

// A /proc/stat as Linux writes it, with the given boot-time line.
inline std::string procStat(std::string_view bootTimeLine) {
    std::string stat =
        "cpu  10132153 290696 3084719 46828483 16683 0 25195 0 0 0\n"
        "cpu0 1393280 32966 572056 13343292 6130 0 17875 0 0 0\n"
        "intr 199292245 9 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0\n"
        "ctxt 1990473\n";
    stat.append(bootTimeLine);
    stat.append("processes 2915\nprocs_running 1\nprocs_blocked 0\n");
    return stat;
}

// A PC's boot time and DMI identity.
inline void writeMachineFacts(const TestSupport::TempTree& tree) {
    tree.write("proc/stat", procStat("btime 1331712000\n"));
    tree.write(std::string(kDmi) + "product_serial", "C02GK1ABDV7M\n");
    tree.write(std::string(kDmi) + "product_name", "MacBookPro8,1\n");
}

// A machine whose every fact is readable.
inline void writeWholeMachine(const TestSupport::TempTree& tree) {
    writeMachineFacts(tree);
    tree.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n");
}

}  // namespace FactsFixture
