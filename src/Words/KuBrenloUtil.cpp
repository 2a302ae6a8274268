// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Words/KuBrenloUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kUnitLabels[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB"};
// Thresholds from the largest down; threshold i moves the amount i + 1 units up.
constexpr float kThresholds[] = {oneKB, oneMB, oneGB, oneTB, onePB, oneEB};
constexpr int kThresholdCount = sizeof kThresholds / sizeof kThresholds[0];

// Truncates toward zero; amounts beyond the 32-bit range, which the integer form cannot show,
// stop at its ends, and NaN shows as 0.
int32_t truncatedToInt32(float amount) {
    if (std::isnan(amount)) return 0;
    if (amount >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (amount <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(amount);
}

// printf's "%.1f" and "%d" as the C locale writes them (to_chars is that, whatever setlocale the
// process called), with the decimal point the caller asks for.
std::string formatAmount(float amount, const char* label, std::string_view decimalSeparator) {
    char digits[64];
    std::to_chars_result written =
        amount < 100.0f ? std::to_chars(digits, digits + sizeof digits, static_cast<double>(amount),
                                        std::chars_format::fixed, 1)
                        : std::to_chars(digits, digits + sizeof digits, truncatedToInt32(amount));
    std::string text(digits, written.ptr);
    if (auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text + ' ' + label;
}

// Everything is compared and divided in single precision; each divisor is a power of two, so
// the only rounding is the caller's conversion to float.
std::string convertFromUnit(float amount, int baseUnit, std::string_view decimalSeparator) {
    for (int i = kThresholdCount - 1; i >= 0; --i) {
        if (amount > kThresholds[i])
            return formatAmount(amount / kThresholds[i], kUnitLabels[baseUnit + i + 1],
                                decimalSeparator);
    }
    return formatAmount(amount, kUnitLabels[baseUnit], decimalSeparator);
}

}  // namespace

std::string convertSizeByB(uint64_t size, std::string_view decimalSeparator) {
    return convertFromUnit(static_cast<float>(size), 0, decimalSeparator);
}

std::string convertSizeByKB(float size, std::string_view decimalSeparator) {
    return convertFromUnit(size, 1, decimalSeparator);
}
