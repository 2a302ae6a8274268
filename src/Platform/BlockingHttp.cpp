#include "BlockingHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace Platform {
namespace {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Everything the libcurl callbacks of one exchange share.
struct ExchangeState {
    CURL* handle = nullptr;
    const HttpObserver* observer = nullptr;
    HttpResponse response;
    bool responseAnnounced = false;
    std::string body;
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

size_t onHeader(char* data, size_t size, size_t count, void* userData) {
    auto& state = *static_cast<ExchangeState*>(userData);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 100 Continue, say) starts the header list again.
        state.response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        state.response.headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* userData) {
    auto& state = *static_cast<ExchangeState*>(userData);
    announceResponse(state);
    std::string_view chunk(data, size * count);
    state.body.append(chunk);
    if (state.observer->onData) state.observer->onData(chunk);
    return size * count;
}

int onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& state = *static_cast<ExchangeState*>(userData);
    const auto* cancelled = state.observer->cancelled;
    return cancelled && cancelled->load() ? 1 : 0;
}

CurlList buildHeaderList(const HttpHeaders& headers) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        std::string line = name + ": " + value;
        curl_slist* extended = curl_slist_append(list, line.c_str());
        if (!extended) break;
        list = extended;
    }
    return CurlList(list);
}

}  // namespace

HttpExchange sendBlocking(const HttpRequest& request, const HttpObserver& observer) {
    initialiseCurlOnce();
    HttpExchange exchange;
    CurlEasy handle(curl_easy_init());
    if (!handle) {
        exchange.error = HttpError{CURLE_FAILED_INIT, "could not create an HTTP exchange"};
        return exchange;
    }
    ExchangeState state;
    state.handle = handle.get();
    state.observer = &observer;
    CurlList headers = buildHeaderList(request.headers);

    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK) {
        announceResponse(state);  // a reply without a body still has a response
        exchange.response = state.response;
        exchange.body = std::move(state.body);
    } else {
        if (state.responseAnnounced) exchange.response = state.response;
        exchange.error = HttpError{static_cast<int>(result), curl_easy_strerror(result)};
    }
    return exchange;
}

}  // namespace Platform
