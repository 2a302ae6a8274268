// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuServiceBase.h"

#include <algorithm>
#include <cctype>

namespace {

bool isPlainAddressCharacter(char c) { return c > ' ' && c < 0x7f; }

bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "http" or "https", in any case, before "://"; the rest after it.
std::optional<std::string_view> afterScheme(std::string_view base) {
    const size_t separator = base.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    std::string scheme(base.substr(0, separator));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return base.substr(separator + 3);
}

// A host name or address (an IPv6 one in brackets) with an optional numeric port.
bool isHostAndPort(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return false;
        if (!rest.empty()) port = rest.substr(1);
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    return host.size() > (host.starts_with('[') ? 2u : 0u) && isDigits(port);
}

}  // namespace

std::optional<KuServiceBaseProblem> kuServiceBaseProblem(std::string_view base) {
    if (base.empty() || !std::all_of(base.begin(), base.end(), isPlainAddressCharacter)) {
        return KuServiceBaseProblem::NotAnHttpAddress;
    }
    auto rest = afterScheme(base);
    if (!rest) return KuServiceBaseProblem::NotAnHttpAddress;
    const std::string_view authority = rest->substr(0, rest->find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return KuServiceBaseProblem::UserInformation;
    if (!isHostAndPort(authority)) return KuServiceBaseProblem::NotAnHttpAddress;
    if (rest->find_first_of("?#") != std::string_view::npos) {
        return KuServiceBaseProblem::QueryOrFragment;
    }
    return std::nullopt;
}

std::string kuServiceEndpoint(std::string_view base, std::string_view path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    return std::string(base) + std::string(path);
}
