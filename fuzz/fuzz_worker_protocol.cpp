// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The worker reads whatever its caller writes: any line is a request or an error value, never a
// crash, and what it reads writes back as a line that reads the same. The window's event reader
// is held to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "Worker/Protocol.h"

namespace {

template <class Value, class Parse, class Write>
void readsBackTheSame(std::string_view line, Parse parse, Write write) {
    auto parsed = parse(line);
    if (!std::holds_alternative<Value>(parsed)) return;
    const std::string written = write(std::get<Value>(parsed));
    auto again = parse(written);
    if (!std::holds_alternative<Value>(again) || write(std::get<Value>(again)) != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    readsBackTheSame<Worker::Request>(line, Worker::parseRequest, Worker::requestLine);
    readsBackTheSame<Worker::Event>(line, Worker::parseEvent, Worker::eventLine);
    return 0;
}
