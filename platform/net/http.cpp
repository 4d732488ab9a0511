#include "platform/net/http.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <string>

#include "platform/net/http_limits.h"

namespace {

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

using Clock = std::chrono::steady_clock;

// What one transfer has read, and when a byte last came.
struct Transfer {
    ByteSet body;
    std::size_t maxBody = 0;
    Clock::duration stall{};
    Clock::time_point lastByte;
    bool connected = false; // the stall clock runs from the first connection on
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const std::size_t n = size * count;
    transfer->lastByte = Clock::now();
    const std::size_t room = transfer->maxBody - transfer->body.size();
    transfer->body.insert(transfer->body.end(), data, data + std::min(n, room));
    // A count short of n ends the transfer, keeping what was read.
    return n > room ? 0 : n;
}

std::size_t NoteHeader(char* /*data*/, std::size_t size, std::size_t count, void* target) {
    static_cast<Transfer*>(target)->lastByte = Clock::now();
    return size * count;
}

// Called once a connection (TLS included) is up, before the request goes out.
int NoteConnected(void* target, char* /*ip*/, char* /*localIp*/, int /*port*/, int /*localPort*/) {
    auto* transfer = static_cast<Transfer*>(target);
    transfer->connected = true;
    transfer->lastByte = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// Non-zero ends the transfer. Slow bytes keep it going; only a silence as long as the stall limit
// ends it (curl's own low-speed rule would end a slow answer on its average).
int CheckStall(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(target);
    return transfer->connected && Clock::now() - transfer->lastByte >= transfer->stall ? 1 : 0;
}

// As a browser sends an address: spaces, controls and bytes above 127 percent-encoded, which the
// library would refuse or send raw; every other byte stays as it is.
std::string EscapedAddress(const Text& url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

ByteSet HttpGet(const Text& url) {
    InitCurlOnce();
    CurlEasy curl;
    CurlHeaders headers;
    if (!curl.get() || !headers.Append("Cache-Control: no-cache") ||
        !headers.Append("Pragma: no-cache"))
        return {};
    CURL* h = curl.get();
    const HttpLimits limits = CurrentHttpLimits();
    Transfer transfer;
    transfer.maxBody = limits.body;
    transfer.stall = limits.stall;
    const std::string address = EscapedAddress(url);
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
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
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, NoteConnected);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckStall);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // The program has more threads than this one; time-outs must not use signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, NoteHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    // Whatever the outcome, the body is what arrived: nothing when the request could not be
    // sent, the part read when the transfer broke off.
    curl_easy_perform(h);
    return std::move(transfer.body);
}
