// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Threat name to the ordered list of its infected paths: the shape of a scan result.
using KuThreatFiles = std::map<std::string, std::vector<std::string>>;

// What the user sends with a feedback; every entry is optional.
struct KuFeedBackInfo {
    std::optional<std::string> mail;
    std::optional<std::string> feedback;
    std::optional<KuThreatFiles> files;
};
