// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace CliTest {

// The problems Python's jsonschema finds in a document against the tool's published schema, one
// per line; empty when the document is valid. Reads the text as a Python consumer would, so a
// document with "\udcXX" escapes is checked too.
std::string schemaProblems(const std::string& documentText);

}  // namespace CliTest
