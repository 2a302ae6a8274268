// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Quarantine/Restore.h"
#include "Session/Outcome.h"
#include "Session/Target.h"

// The language the window and the privileged worker speak over the worker's standard input and
// output: one JSON object per line, requests one way, events the other. The worker opens with a
// hello that names the protocol's version. Paths travel byte for byte (Platform/StrayBytes.h);
// reasons travel as problem codes, which each front end words.
namespace Worker {

// 2: a clean no longer refuses for the rights of single steps (no "rights_problems"); it withholds
// them, each with its reason. A suspect carries its kind and the libraries it injects.
// 3: a restore says which of what it put back were repaired lists, and each path's threat.
inline constexpr int kProtocolVersion = 3;
// Nothing the window asks fits a longer line; a longer one is refused before it is read whole.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// An event carries a whole outcome: thousands of paths fit, a runaway does not.
inline constexpr std::size_t kMaxEventBytes = 256 * 1024 * 1024;
// No request or event nests deeper; checked before the JSON library builds anything.
inline constexpr int kMaxNesting = 16;

// What went wrong with a line or a request, as a code ("not-json", "busy", ...) and the detail
// that names the place (a member's name, an ID); never a sentence.
struct ProtocolError {
    std::string code;
    std::string detail;

    bool operator==(const ProtocolError&) const = default;
};

// Requests, window to worker.
struct UseTarget {
    // The folder of a Mac disk (every user's home on it); nothing for this computer.
    std::optional<std::string> root;
};
struct Scan {};
struct Clean {
    bool dryRun = false;
};
struct ListQuarantine {};
struct RestoreEntry {
    std::string entry;
};
struct Stop {};
struct Quit {};
using Request = std::variant<UseTarget, Scan, Clean, ListQuarantine, RestoreEntry, Stop, Quit>;

// Events, worker to window.
struct Hello {
    int protocol = kProtocolVersion;
    std::string version;
};
struct TargetChosen {
    Session::Target target;
    std::vector<std::string> warnings;
};
struct Progress {
    std::uint64_t examined = 0;
    std::string place;
};
struct Scanned {
    Session::ScanOutcome outcome;
};
struct Cleaned {
    Session::CleanOutcome outcome;
};
struct EntrySummary {
    std::string id;
    std::string created;
    std::optional<std::string> restored;
    std::size_t items = 0;

    bool operator==(const EntrySummary&) const = default;
};
struct QuarantineEntries {
    std::vector<EntrySummary> entries;
    // Entries of the store that could not be read at all.
    std::size_t unreadable = 0;
};
struct Restored {
    Quarantine::RestoreOutcome outcome;
};
struct Failed {
    ProtocolError error;
};
using Event = std::variant<Hello, TargetChosen, Progress, Scanned, Cleaned, QuarantineEntries,
                           Restored, Failed>;

// One line each, without its line feed.
std::string requestLine(const Request& request);
std::string eventLine(const Event& event);

// Reads a line without its line feed; anything but a well-formed request or event is an error.
std::variant<Request, ProtocolError> parseRequest(std::string_view line);
std::variant<Event, ProtocolError> parseEvent(std::string_view line);

// How deep brackets nest in a JSON text, counted outside strings, up to limit + 1.
int nestingDepth(std::string_view json, int limit);

}  // namespace Worker
