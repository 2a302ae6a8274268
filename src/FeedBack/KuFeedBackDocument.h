// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FeedBack/KuFeedBackInfo.h"

// Named texts that become children of the document's root, in this order.
using KuFeedBackFields = std::vector<std::pair<std::string, std::string>>;

// The XML request document of a feedback: a root "root" holding first "files" (one element per
// threat with paths, named by the threat name exactly as given, with one "filePath" per path in
// list order) when `files` has any entry, then one element per field. Rendered with the XML
// declaration (version 1.0, UTF-8) and without indentation; texts are escaped as character data
// and rid of the characters XML 1.0 cannot carry.
class KuFeedBackDocument {
  public:
    static std::string render(const std::optional<KuThreatFiles>& files,
                              const KuFeedBackFields& fields);
};
