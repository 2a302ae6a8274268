// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What every JSON document of the tool carries besides its report: the contract's version, the
// tool, when the run started and finished, and the host it ran on. The contract is published as
// a JSON Schema in schema/dezizavure-report.schema.json; a change that removes or redefines a
// member raises kSchemaVersion, an added member does not.
namespace CommandLine::JsonEnvelope {

// Members keep the documented order, which is easier on people who read the document.
using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

inline constexpr int kSchemaVersion = 1;

// UTC in ISO 8601 to the second: "2026-12-16T06:01:10Z". Seconds since the epoch reach further
// than the clock's time points (a boot time read from a file may lie centuries away).
std::string utcTimestamp(std::time_t secondsSinceEpoch);
std::string utcTimestamp(Clock::time_point when);

// A text for the document: bytes that are not UTF-8 survive as "\udcXX" once finish() ran.
std::string text(std::string_view bytes);

// schema_version, tool, started, finished (now) and host, in that order.
Json begin(Clock::time_point started);
// The document as text, one line break at the end.
std::string finish(const Json& document);

// {"schema_version": 1, "tool": ..., "verdict": "error", "error": MESSAGE}.
std::string errorDocument(std::string_view message);

}  // namespace CommandLine::JsonEnvelope
