#pragma once

#include <chrono>
#include <functional>
#include <mutex>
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

// Lets any thread end an exchange that runs on another one. The exchange sleeps in the socket
// wait and is woken at once, so a cancelled exchange closes its connection immediately rather
// than at its next progress tick.
class HttpCancellation {
  public:
    // Idempotent; also ends an exchange that starts listening later.
    void cancel();
    bool isCancelled() const;

    // For the exchange: `wake` is called by cancel() while listening. Returns false when the
    // cancellation has already happened.
    bool listen(std::function<void()> wake);
    void stopListening();

  private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> wake_;
};

// Optional observers of one exchange, called on the thread that runs it.
struct HttpObserver {
    std::function<void(const HttpResponse&)> onResponse;  // once the final headers are in
    std::function<void(std::string_view chunk)> onData;
    HttpCancellation* cancellation = nullptr;  // cancel it to end the exchange
};

// The libcurl result code of an exchange that was ended through its HttpCancellation.
inline constexpr int kHttpCancelledCode = 42;  // CURLE_ABORTED_BY_CALLBACK

// One blocking HTTP exchange over libcurl. HTTP status codes are not examined: a reply with an
// error status and a body is a completed exchange. Redirections are not followed.
HttpExchange sendBlocking(const HttpRequest& request, const HttpObserver& observer = {});

}  // namespace Platform
