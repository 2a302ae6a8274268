#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds timeout{15000};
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
    std::function<void(const HttpResponse&)> onResponse;  // once the headers are in
    std::function<void(std::string_view chunk)> onData;
    const std::atomic<bool>* cancelled = nullptr;  // polled often; set it to end the exchange
};

// One blocking HTTP exchange over libcurl. HTTP status codes are not examined: a reply with an
// error status and a body is a completed exchange.
HttpExchange sendBlocking(const HttpRequest& request, const HttpObserver& observer = {});

}  // namespace Platform
