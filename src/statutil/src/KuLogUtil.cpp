// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statutil/src/KuLogUtil.h"

#include "Platform/DiagnosticLog.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

const char* const g_logLevelName[3] = {"[ERROR]", "[WARN]", "[INFO]"};

namespace {

// One conversion of a format, "%-08.3lld" say, taken apart.
struct Conversion {
    std::string_view text;        // the whole conversion as written
    std::string_view flagsWidth;  // flags, width and precision, kept as written
    std::string_view length;      // hh, h, l, ll, j, z, t, L or q; rebuilt for the actual value
    char kind = 0;                // the conversion character
};

bool isFlagWidthOrPrecision(char c) {
    return std::string_view("-+ #0123456789.").find(c) != std::string_view::npos;
}

bool isLengthModifier(char c) {
    return std::string_view("hljztLq").find(c) != std::string_view::npos;
}

// Reads the conversion that starts with the '%' at position start; kind stays 0 when the format
// ends inside it.
Conversion readConversion(std::string_view format, std::size_t start) {
    std::size_t i = start + 1;
    std::size_t flagsStart = i;
    while (i < format.size() && isFlagWidthOrPrecision(format[i])) ++i;
    std::size_t lengthStart = i;
    while (i < format.size() && isLengthModifier(format[i])) ++i;
    Conversion conversion;
    conversion.flagsWidth = format.substr(flagsStart, lengthStart - flagsStart);
    conversion.length = format.substr(lengthStart, i - lengthStart);
    if (i < format.size()) {
        conversion.kind = format[i];
        ++i;
    }
    conversion.text = format.substr(start, i - start);
    return conversion;
}

template <typename Value>
std::string printOne(const Conversion& conversion, std::string_view length, Value value) {
    std::string directive = "%";
    directive.append(conversion.flagsWidth).append(length).push_back(conversion.kind);
    int needed = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

long long asSigned(const KuLogArgument& argument) {
    if (auto* value = std::get_if<long long>(&argument)) return *value;
    if (auto* value = std::get_if<unsigned long long>(&argument))
        return static_cast<long long>(*value);
    if (auto* value = std::get_if<double>(&argument)) return static_cast<long long>(*value);
    return 0;
}

double asDouble(const KuLogArgument& argument) {
    if (auto* value = std::get_if<double>(&argument)) return *value;
    if (auto* value = std::get_if<unsigned long long>(&argument))
        return static_cast<double>(*value);
    return static_cast<double>(asSigned(argument));
}

// The text an object argument shows for %@ and %s.
std::string asText(const KuLogArgument& argument) {
    if (auto* text = std::get_if<std::string_view>(&argument)) return std::string(*text);
    if (auto* value = std::get_if<long long>(&argument)) return std::to_string(*value);
    if (auto* value = std::get_if<unsigned long long>(&argument)) return std::to_string(*value);
    if (auto* value = std::get_if<double>(&argument)) return std::to_string(*value);
    return "(null)";
}

bool isKnownKind(char kind) {
    return kind != 0 && std::string_view("diuoxXcfFeEgGaAsp@").find(kind) != std::string_view::npos;
}

// Integer conversions keep printf's width rules: without a length modifier the value is an int.
bool isWide(std::string_view length) { return !length.empty() && length != "h" && length != "hh"; }

std::string formatArgument(const Conversion& conversion, const KuLogArgument& argument) {
    switch (conversion.kind) {
        case 'd':
        case 'i':
            if (isWide(conversion.length)) return printOne(conversion, "ll", asSigned(argument));
            return printOne(conversion, "", static_cast<int>(asSigned(argument)));
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            auto value = static_cast<unsigned long long>(asSigned(argument));
            if (auto* unsignedValue = std::get_if<unsigned long long>(&argument))
                value = *unsignedValue;
            if (isWide(conversion.length)) return printOne(conversion, "ll", value);
            return printOne(conversion, "", static_cast<unsigned>(value));
        }
        case 'c':
            return printOne(conversion, "", static_cast<int>(asSigned(argument)));
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return printOne(conversion, "", asDouble(argument));
        case 's':
            return printOne(conversion, "", asText(argument).c_str());
        case '@':
            return asText(argument);
        case 'p':
            if (auto* pointer = std::get_if<const void*>(&argument))
                return printOne(conversion, "", *pointer);
            return printOne(conversion, "", static_cast<const void*>(nullptr));
        default:
            return std::string(conversion.text);
    }
}

}  // namespace

std::string KuFormatLogMessage(std::string_view format, std::span<const KuLogArgument> arguments) {
    std::string out;
    auto next = arguments.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        Conversion conversion = readConversion(format, i);
        i += conversion.text.size();
        if (conversion.kind == '%') {
            out.push_back('%');
        } else if (!isKnownKind(conversion.kind) || next == arguments.end()) {
            out.append(conversion.text);
        } else {
            out.append(formatArgument(conversion, *next++));
        }
    }
    return out;
}

void KuLogMessage(uint32_t level, std::string_view message) {
    if (level > 2) return;
    std::string line = g_logLevelName[level];
    line.push_back(' ');
    line.append(message);
    // The line goes out whole, never as a format of its own.
    Platform::DiagnosticLog::write(line);
}
