// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string_view>

// The outcome of an update check, numbered as the update button keeps it.
enum class KuVersionStatus {
    Latest = 1,  // the published version is not newer
    Failed = 2,  // the check got no reply, or a reply without a version it can read
    Newer = 3,   // the published version is newer
};

// Is the published version newer than the local one? Both are split at every "." (an absent
// text has no components). Texts with different numbers of components are never newer;
// otherwise the first component whose numbers differ decides. Each component is read as a
// signed 32-bit number: leading white space, an optional sign, then decimal digits (0 when no
// digit follows; the extreme values on overflow).
bool isPublishedVersionNewer(std::optional<std::string_view> local,
                             std::optional<std::string_view> published);

// Whether a published text is a version at all: decimal numbers separated by dots, with
// nothing but white space around them. An error page or a broken document has none, and must
// never pass for "nothing newer".
bool isReadableVersion(std::optional<std::string_view> published);

// The status of a finished or failed check: Failed unless the reply held a readable version.
KuVersionStatus versionCheckStatus(bool finished, std::optional<std::string_view> local,
                                   std::optional<std::string_view> published);
