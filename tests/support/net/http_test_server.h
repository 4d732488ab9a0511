#pragma once
// A small HTTP/1.x server on 127.0.0.1 for tests: it runs in its own thread, so it answers while
// the test's thread is blocked in a request, records every request and answers as it is told.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/http_limits.h"

struct RecordedRequest {
    std::string method;  // "GET"
    std::string target;  // path and query as sent: "/v3/place/around?key=..."
    std::string version; // "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers; // in order, values trimmed

    std::string Path() const;  // the target up to "?"
    std::string Query() const; // after "?", empty when there is none
    // The value of the first header of that name (case ignored), empty when there is none.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct HttpAnswer {
    enum class Delivery {
        Whole,   // headers and the whole body, then the connection closes
        CutOff,  // Content-Length of the whole body, only `sentBytes` of it, then close
        Stall,   // headers and `sentBytes` of the body, then nothing until the client goes
        Trickle, // the whole body, its last `sentBytes` one at a time, `gap` apart, then close
        Endless, // no length: the body again and again until the client goes, or `sentBytes` sent
    };

    int status = 200;
    std::string body; // bytes as sent
    std::string contentType = "application/json;charset=UTF-8";
    std::vector<std::pair<std::string, std::string>> headers; // extra header lines
    Delivery delivery = Delivery::Whole;
    std::size_t sentBytes = 0;        // for CutOff, Stall, Trickle and Endless
    std::chrono::milliseconds gap{0}; // for Trickle

    static HttpAnswer Body(std::string body, int status = 200);
    // A body file under tests/<folder>/fixtures/.
    static HttpAnswer Fixture(const std::string& folder, const std::string& name, int status = 200);
    static HttpAnswer Redirect(const std::string& location, int status = 302);
    static HttpAnswer CutOff(std::string body, std::size_t sentBytes);
    static HttpAnswer Stall(std::string body = {}, std::size_t sentBytes = 0);
    static HttpAnswer Trickle(std::string body, std::size_t slowBytes,
                              std::chrono::milliseconds gap);
    // `upTo` only bounds what a client that never stops reading costs the test.
    static HttpAnswer Endless(std::string piece, std::size_t upTo);

  private:
    static HttpAnswer Delivered(std::string body, Delivery delivery, std::size_t sentBytes);
};

class HttpTestServer {
  public:
    // Listens on an ephemeral port of 127.0.0.1; port() is 0 when that failed.
    HttpTestServer();
    // Stops the thread; a stalled answer ends with it.
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", with nothing after the port.
    std::string BaseUrl() const;

    // The answer to requests for `path` (query ignored). Requests for any other path get the
    // default answer, which is 404 with an empty body until it is set.
    void SetAnswer(const std::string& path, HttpAnswer answer);
    void SetDefaultAnswer(HttpAnswer answer);

    std::vector<RecordedRequest> Requests() const;
    // Waits until at least `count` requests have been recorded; whether they were.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    void ClearRequests();

  private:
    void Serve();
    void Handle(int client);
    HttpAnswer AnswerFor(const std::string& path) const;
    bool Stopping() const;

    int listener_ = -1;
    int wake_[2] = {-1, -1}; // written to on stop, so that waits in the thread end at once
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable recorded_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, HttpAnswer> answers_;
    HttpAnswer defaultAnswer_;
    bool stopping_ = false;
    std::thread thread_;
};

// A port of 127.0.0.1 that nothing listens on at the moment of the call.
int UnusedLocalPort();
// Waits until something accepts connections on that port of 127.0.0.1; whether it did.
bool WaitForLocalPort(int port, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A port of 127.0.0.1 whose queue of connections is full and never served: a new connection is
// never answered, as with a host that drops packets.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    int port() const { return port_; } // 0 when it could not be set up

  private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// Sets the HTTP client's limits for a test and puts the earlier ones back when it goes.
class HttpLimitsGuard {
  public:
    explicit HttpLimitsGuard(const HttpLimits& limits) : saved_(CurrentHttpLimits()) {
        SetHttpLimits(limits);
    }
    ~HttpLimitsGuard() { SetHttpLimits(saved_); }
    HttpLimitsGuard(const HttpLimitsGuard&) = delete;
    HttpLimitsGuard& operator=(const HttpLimitsGuard&) = delete;

  private:
    HttpLimits saved_;
};
