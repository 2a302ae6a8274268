// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Helps/ProcessIdentity.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Helps {
namespace {

std::optional<std::string> readStatLine(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return std::nullopt;
    return line;
}

}  // namespace

std::optional<std::string> processCommandName(pid_t pid) {
    auto line = readStatLine(pid);
    if (!line) return std::nullopt;
    // The name sits in parentheses and may itself hold blanks and parentheses, so it ends at
    // the last closing one.
    auto open = line->find('(');
    auto close = line->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    return line->substr(open + 1, close - open - 1);
}

std::optional<unsigned long long> processStartTime(pid_t pid) {
    auto line = readStatLine(pid);
    if (!line) return std::nullopt;
    auto close = line->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // After the name come the fields from the third on; the start time is the 22nd.
    std::istringstream rest(line->substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22; ++index) {
        if (!(rest >> field)) return std::nullopt;
    }
    unsigned long long ticks = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return ticks;
}

std::optional<std::string> polkitSubjectOfThisProcess() {
    pid_t pid = ::getpid();
    auto start = processStartTime(pid);
    if (!start) return std::nullopt;
    return std::to_string(pid) + "," + std::to_string(*start) + "," + std::to_string(::getuid());
}

}  // namespace Helps
