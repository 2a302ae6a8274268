#include "statutil/src/KuBootTime.h"

#include <charconv>
#include <system_error>

std::optional<int64_t> bootTimeFromStat(std::string_view stat) {
    std::size_t lineStart = 0;
    while (lineStart < stat.size()) {
        std::size_t lineEnd = stat.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = stat.size();
        std::string_view line = stat.substr(lineStart, lineEnd - lineStart);
        if (line.starts_with("btime ")) {
            std::string_view digits = line.substr(6);
            // Digits only: from_chars would also take a minus sign, and "-0" is no boot time.
            if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
            int64_t seconds = 0;
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
            if (error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return seconds;
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}
