// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SchemaCheck.h"

namespace CliTest {

using Threats = std::map<std::string, std::vector<std::string>>;

// The whole of a run's standard output parsed as one JSON document; discarded (is_discarded())
// when it is not exactly one document. Every document is also checked against the published
// schema: a test that reads a document holds the tool to its contract.
inline nlohmann::json parseDocument(const std::string& out) {
    EXPECT_EQ(schemaProblems(out), "") << out;
    return nlohmann::json::parse(out, nullptr, /*allow_exceptions=*/false);
}

inline std::vector<std::string> memberNames(const nlohmann::json& object) {
    std::vector<std::string> names;
    for (const auto& [name, value] : object.items()) names.push_back(name);
    return names;
}

inline Threats threatsOf(const nlohmann::json& object) { return object.get<Threats>(); }

// How often `part` occurs in `text`.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace CliTest
