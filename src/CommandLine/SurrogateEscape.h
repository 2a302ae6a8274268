// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// File names are bytes, JSON strings are Unicode. A byte that is not part of well-formed UTF-8 is
// written as the lone low surrogate escape "\udcXX" (the "surrogateescape" convention), so that no
// byte of a path is lost: Python's os.fsencode(json.loads(document)[...]) gives the bytes back.
//
// The JSON library refuses to write lone surrogates, so the bytes cross it in disguise: NUL and two
// hex digits before dumping (a path never holds a NUL), "\u0000XX" -> "\udcXX" after.
namespace CommandLine::SurrogateEscape {

// Each byte outside a well-formed UTF-8 sequence becomes NUL followed by its two lower-case hex
// digits; everything else is kept. The result is valid UTF-8.
std::string disguiseStrayBytes(std::string_view bytes);

// In JSON text dumped from disguised strings, turns each escape "\u0000XX" into "\udcXX".
std::string revealStrayBytes(std::string_view dumpedJson);

}  // namespace CommandLine::SurrogateEscape
