// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/HttpCancellation.h"

namespace Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// No document the program fetches comes near this; a reply body past it ends the exchange.
inline constexpr std::size_t kDefaultMaxReplyBytes = std::size_t{1} << 20;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds timeout{15000};
    // The largest reply body accepted. A longer one (announced or arriving) fails the exchange
    // with kHttpReplyTooLargeCode as soon as it is seen, so memory stays bounded.
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // Private data goes over https alone: then an http address fails the exchange before anything
    // is sent, and so does a redirection to one (which would resend the body in the clear).
    bool httpsOnly = false;
};

struct HttpResponse {
    long statusCode = 0;
    std::string url;
    HttpHeaders headers;
};

struct HttpError {
    int code = 0;  // the libcurl result code
    std::string message;
};

struct HttpExchange {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    std::optional<std::string> body;  // set whenever the exchange completed, even when empty
};

// Optional observers of one exchange, called on the thread that runs it.
struct HttpObserver {
    std::function<void(const HttpResponse&)> onResponse;  // once the final headers are in
    std::function<void(std::string_view chunk)> onData;
    HttpCancellation* cancellation = nullptr;  // cancel it to end the exchange
};

// The libcurl result code of an exchange that was ended through its HttpCancellation.
inline constexpr int kHttpCancelledCode = 42;  // CURLE_ABORTED_BY_CALLBACK
// The code of an exchange whose reply body was longer than the request allows.
inline constexpr int kHttpReplyTooLargeCode = 63;  // CURLE_FILESIZE_EXCEEDED
// The code of an exchange that ran out of memory or whose observer threw.
inline constexpr int kHttpInternalFailureCode = 27;  // CURLE_OUT_OF_MEMORY
// Redirections followed at most; one more fails the exchange.
inline constexpr long kHttpMaxRedirects = 5;

// One blocking HTTP exchange over libcurl. HTTP status codes are not examined: a reply with an
// error status and a body is a completed exchange. Redirections are followed, at most
// kHttpMaxRedirects of them and only to http and https addresses; the response then describes the
// last reply. Never throws: every failure, a throwing observer included, is an HttpError.
HttpExchange sendBlocking(const HttpRequest& request, const HttpObserver& observer = {});

}  // namespace Platform
