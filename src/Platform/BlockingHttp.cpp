// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/BlockingHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace Platform {
namespace {

static_assert(kHttpCancelledCode == CURLE_ABORTED_BY_CALLBACK);
static_assert(kHttpReplyTooLargeCode == CURLE_FILESIZE_EXCEEDED);
static_assert(kHttpInternalFailureCode == CURLE_OUT_OF_MEMORY);

// The longest the exchange sleeps in one socket wait; libcurl shortens it to its own time-outs
// and a cancellation wakes it at once.
constexpr int kPollCeilingMs = 1000;

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlMultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Keeps an easy handle inside a multi handle for as long as the exchange runs; libcurl requires
// it to leave the multi handle before either is cleaned up.
class MultiMembership {
  public:
    MultiMembership(CURLM* multi, CURL* easy)
        : multi_(multi), easy_(easy), added_(curl_multi_add_handle(multi, easy) == CURLM_OK) {}
    ~MultiMembership() {
        if (added_) curl_multi_remove_handle(multi_, easy_);
    }
    MultiMembership(const MultiMembership&) = delete;
    MultiMembership& operator=(const MultiMembership&) = delete;
    bool added() const { return added_; }

  private:
    CURLM* multi_;
    CURL* easy_;
    bool added_;
};

// Lets a cancellation wake the socket wait of one multi handle, and stops it from doing so
// before the handle goes away.
class WakeRegistration {
  public:
    WakeRegistration(HttpCancellation* cancellation, CURLM* multi) : cancellation_(cancellation) {
        if (cancellation_) {
            listening_ = cancellation_->listen([multi] { curl_multi_wakeup(multi); });
        }
    }
    ~WakeRegistration() {
        if (cancellation_) cancellation_->stopListening();
    }
    WakeRegistration(const WakeRegistration&) = delete;
    WakeRegistration& operator=(const WakeRegistration&) = delete;
    bool alreadyCancelled() const { return cancellation_ && !listening_; }

  private:
    HttpCancellation* cancellation_;
    bool listening_ = false;
};

HttpError replyTooLarge(std::size_t limit) {
    return {kHttpReplyTooLargeCode, "the reply is longer than " + std::to_string(limit) + " bytes"};
}

HttpError internalFailure() {
    return {kHttpInternalFailureCode, "the reply could not be taken in (out of memory)"};
}

bool namesLocation(std::string_view name) {
    constexpr std::string_view kLocation = "location";
    return std::equal(
        name.begin(), name.end(), kLocation.begin(), kLocation.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Everything the libcurl callbacks of one exchange share.
struct ExchangeState {
    CURL* handle = nullptr;
    const HttpObserver* observer = nullptr;
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    HttpResponse response;
    bool responseAnnounced = false;
    bool blockHasLocation = false;
    std::string body;
    // Why a callback ended the exchange; libcurl itself only learns that it was refused.
    std::optional<HttpError> failure;
};

void announceResponse(ExchangeState& state) {
    if (state.responseAnnounced) return;
    state.responseAnnounced = true;
    curl_easy_getinfo(state.handle, CURLINFO_RESPONSE_CODE, &state.response.statusCode);
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(state.handle, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    if (effectiveUrl) state.response.url = effectiveUrl;
    if (state.observer->onResponse) state.observer->onResponse(state.response);
}

// A header block that ends a reply the receiver should hear of: not an interim 1xx one, and not a
// redirection that libcurl is about to follow (its body is skipped, the next reply counts).
bool endsFinalReply(const ExchangeState& state) {
    long status = 0;
    curl_easy_getinfo(state.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return false;
    return !(status >= 300 && status < 400 && state.blockHasLocation);
}

void takeHeaderLine(ExchangeState& state, std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 100 Continue or a redirection) starts the list again.
        state.response.headers.clear();
        state.blockHasLocation = false;
    } else if (line.empty()) {
        // The end of a header block: the receiver hears of the response before the first byte
        // of a body that may be slow to come.
        if (endsFinalReply(state)) announceResponse(state);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        state.response.headers.emplace_back(line.substr(0, colon), value);
        if (namesLocation(line.substr(0, colon))) state.blockHasLocation = true;
    }
}

void takeBodyChunk(ExchangeState& state, std::string_view chunk) {
    announceResponse(state);
    if (chunk.size() > state.maxReplyBytes - state.body.size()) {
        state.failure = replyTooLarge(state.maxReplyBytes);
        return;
    }
    state.body.append(chunk);
    if (state.observer->onData) state.observer->onData(chunk);
}

// libcurl is C: nothing may be thrown through it. Each callback turns an exception (an
// allocation that failed, an observer that threw) into the exchange's failure, and a recorded
// failure into a refusal that makes libcurl end the exchange.
template <typename Take>
size_t guardedCallback(void* userData, std::string_view bytes, Take take) {
    auto& state = *static_cast<ExchangeState*>(userData);
    try {
        take(state, bytes);
    } catch (...) {
        if (!state.failure) state.failure = internalFailure();
    }
    return state.failure ? 0 : bytes.size();
}

size_t onHeader(char* data, size_t size, size_t count, void* userData) noexcept {
    return guardedCallback(userData, std::string_view(data, size * count), takeHeaderLine);
}

size_t onBody(char* data, size_t size, size_t count, void* userData) noexcept {
    return guardedCallback(userData, std::string_view(data, size * count), takeBodyChunk);
}

CurlList buildHeaderList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        if (curl_slist* extended = curl_slist_append(list, line.c_str())) list = extended;
    };
    for (const auto& [name, value] : request.headers) append(name + ": " + value);
    // libcurl would otherwise hold a large body back for a "100 Continue" that many servers
    // never send.
    if (request.method != "GET") append("Expect:");
    return CurlList(list);
}

void configure(CURL* h, const HttpRequest& request, curl_slist* headers, ExchangeState& state) {
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
    // A moved service is followed, a few steps and never off the web, so a redirection is not
    // taken for the reply itself.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // A reply that announces a body beyond the bound is refused before any of it is read.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
}

HttpError errorOf(CURLcode code) {
    if (code == CURLE_ABORTED_BY_CALLBACK) return {code, "the exchange was cancelled"};
    return {static_cast<int>(code), curl_easy_strerror(code)};
}

HttpError errorOf(CURLMcode code) { return {CURLE_FAILED_INIT, curl_multi_strerror(code)}; }

// Drives one easy handle to its end inside a multi handle, whose socket wait a cancellation can
// interrupt from another thread.
std::optional<HttpError> perform(CURLM* multi, CURL* easy, HttpCancellation* cancellation) {
    WakeRegistration wake(cancellation, multi);
    if (wake.alreadyCancelled()) return errorOf(CURLE_ABORTED_BY_CALLBACK);
    MultiMembership membership(multi, easy);
    if (!membership.added()) return errorOf(CURLE_FAILED_INIT);
    for (;;) {
        if (cancellation && cancellation->isCancelled()) return errorOf(CURLE_ABORTED_BY_CALLBACK);
        int running = 0;
        if (CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
            return errorOf(code);
        }
        if (running == 0) break;
        if (CURLMcode code = curl_multi_poll(multi, nullptr, 0, kPollCeilingMs, nullptr);
            code != CURLM_OK) {
            return errorOf(code);
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            if (message->data.result == CURLE_OK) return std::nullopt;
            return errorOf(message->data.result);
        }
    }
    return errorOf(CURLE_GOT_NOTHING);
}

HttpExchange exchangeOnce(const HttpRequest& request, const HttpObserver& observer) {
    initialiseCurlOnce();
    HttpExchange exchange;
    CurlEasy handle(curl_easy_init());
    CurlMulti multi(curl_multi_init());
    if (!handle || !multi) {
        exchange.error = HttpError{CURLE_FAILED_INIT, "could not create an HTTP exchange"};
        return exchange;
    }
    ExchangeState state;
    state.handle = handle.get();
    state.observer = &observer;
    state.maxReplyBytes = request.maxReplyBytes;
    CurlList headers = buildHeaderList(request);
    configure(handle.get(), request, headers.get(), state);

    if (auto error = perform(multi.get(), handle.get(), observer.cancellation)) {
        if (state.responseAnnounced) exchange.response = state.response;
        if (error->code == CURLE_FILESIZE_EXCEEDED) error = replyTooLarge(request.maxReplyBytes);
        exchange.error = state.failure ? std::move(state.failure) : std::move(error);
    } else {
        announceResponse(state);  // a reply without a body still has a response
        exchange.response = state.response;
        exchange.body = std::move(state.body);
    }
    return exchange;
}

}  // namespace

HttpExchange sendBlocking(const HttpRequest& request, const HttpObserver& observer) {
    try {
        return exchangeOnce(request, observer);
    } catch (...) {
        // Whatever was partly built is gone; the caller hears of a failure, never of a throw.
        HttpExchange failed;
        failed.error = internalFailure();
        return failed;
    }
}

}  // namespace Platform
