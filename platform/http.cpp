#include "platform/http.h"

#include <curl/curl.h>

#include "platform/http_limits.h"

namespace {

HttpLimits& Limits() {
    static HttpLimits limits;
    return limits;
}

// One easy handle, cleaned up when the holder goes.
class CurlEasy {
  public:
    CurlEasy() : handle_(curl_easy_init()) {}
    ~CurlEasy() {
        if (handle_)
            curl_easy_cleanup(handle_);
    }
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;
    CURL* get() const { return handle_; }

  private:
    CURL* handle_;
};

// A header list, freed when the holder goes.
class CurlHeaders {
  public:
    CurlHeaders() = default;
    ~CurlHeaders() { curl_slist_free_all(list_); }
    CurlHeaders(const CurlHeaders&) = delete;
    CurlHeaders& operator=(const CurlHeaders&) = delete;
    bool Append(const char* line) {
        curl_slist* grown = curl_slist_append(list_, line);
        if (!grown)
            return false;
        list_ = grown;
        return true;
    }
    curl_slist* get() const { return list_; }

  private:
    curl_slist* list_ = nullptr;
};

// The library's global set-up, once per process, before the first handle.
void InitCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<ByteSet*>(target);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

} // namespace

HttpLimits CurrentHttpLimits() {
    return Limits();
}

void SetHttpLimits(const HttpLimits& limits) {
    Limits() = limits;
}

ByteSet HttpGet(const Text& url) {
    InitCurlOnce();
    CurlEasy curl;
    CurlHeaders headers;
    if (!curl.get() || !headers.Append("Cache-Control: no-cache") ||
        !headers.Append("Pragma: no-cache"))
        return {};
    CURL* h = curl.get();
    ByteSet body;
    const HttpLimits limits = Limits();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // Only the web: an answer must not redirect the request to a local file or another protocol.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    // A redirect loop keeps bytes coming, so the stall limit would never end it.
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 30L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall.count()));
    // The program has more threads than this one; time-outs must not use signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // Whatever the outcome, the body is what arrived: nothing when the request could not be
    // sent, the part read when the transfer broke off.
    curl_easy_perform(h);
    return body;
}
