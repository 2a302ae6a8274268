// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// What keeps a text from being the base address of the maker's web service, to which the
// endpoints' paths are appended.
enum class KuServiceBaseProblem {
    NotAnHttpAddress,  // not an absolute http or https address with a host, or not plain ASCII
    QueryOrFragment,   // a query or a fragment would swallow the appended path
    UserInformation,   // would send credentials nobody asked for
};

// Nothing when `base` is scheme ("http" or "https"), "://", a host with an optional port, and an
// optional path, in printable ASCII without spaces.
std::optional<KuServiceBaseProblem> kuServiceBaseProblem(std::string_view base);

// The base without its trailing slashes, followed by `path`.
std::string kuServiceEndpoint(std::string_view base, std::string_view path);
