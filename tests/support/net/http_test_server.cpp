/*
 * Runs a scripted HTTP server on a thread of its own, along with helpers for finding, awaiting and
 * blocking local ports. The thread accepts one connection at a time, reads a request head, looks
 * up the answer by path, records the request and sends the answer in the way its delivery asks.
 * Answers, recorded requests and the stop flag are shared with the test's thread under one mutex.
 * A pipe wakes the thread from its waits when the server is destroyed.
 */
#include "tests/support/net/http_test_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/fixtures.h"

namespace {

// Applies to each wait for more bytes, not to the request as a whole.
constexpr int kReadLimitMs = 5000; // a client that sends no complete request is dropped

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// For " a b " the first kept index is 1 and the last is 3, so 3 characters remain: "a b". Text of
// only blanks gives the empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// send may take only part of the bytes, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a client that has gone into a false result instead of a SIGPIPE that would end the test
// program.
bool SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes of a trickled body that go one at a time.
std::size_t Slow(const HttpAnswer& answer) {
    // Capped at the body's size, so that subtracting it from that size cannot wrap below zero: 10
    // slow bytes of a 4-byte body count as 4.
    return std::min(answer.sentBytes, answer.body.size());
}

// Parses the request line and the header lines; false when the request line is not one.
bool Parse(const std::string& head, RecordedRequest& request) {
    std::size_t end = head.find("\r\n");
    const std::string line = head.substr(0, end);
    const auto first = line.find(' ');
    // With no first space the search starts at npos and finds nothing, so one check covers both.
    // In "GET /a?b HTTP/1.1" the spaces are at 3 and 8, and the target is the 4 characters from
    // index 4.
    const auto second = line.find(' ', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return false;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    // The caller cuts the head before its blank line, so the last header has no line end after it;
    // find then gives npos, which takes the rest of the text and ends the loop. Lines without a
    // colon are skipped.
    while (end != std::string::npos) {
        const std::size_t start = end + 2;
        end = head.find("\r\n", start);
        const std::string header = head.substr(start, end == std::string::npos ? end : end - start);
        const auto colon = header.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(Trim(header.substr(0, colon)),
                                         Trim(header.substr(colon + 1)));
    }
    return true;
}

} // namespace

std::string RecordedRequest::Path() const {
    // Without a "?" find gives npos, and substr then returns the whole target.
    return target.substr(0, target.find('?'));
}

std::string RecordedRequest::Query() const {
    const auto mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back. Gives 0 when
// any step fails.
int UnusedLocalPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

bool WaitForLocalPort(int port, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The test comes last, so even a zero timeout makes one attempt. Each attempt takes a new
    // socket, as one whose connect failed cannot be relied on for another.
    do {
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return false;
        sockaddr_in address = Loopback(port);
        const bool up = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (up)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

HttpAnswer HttpAnswer::Body(std::string body, int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

HttpAnswer HttpAnswer::Fixture(const std::string& folder, const std::string& name, int status) {
    return Body(ReadFixture(folder, name), status);
}

HttpAnswer HttpAnswer::Redirect(const std::string& location, int status) {
    // The short body gives a client that does not follow redirects something to read.
    HttpAnswer answer = Body("redirected", status);
    answer.contentType = "text/plain";
    answer.headers.emplace_back("Location", location);
    return answer;
}

HttpAnswer HttpAnswer::CutOff(std::string body, std::size_t sentBytes) {
    return Delivered(std::move(body), Delivery::CutOff, sentBytes);
}

HttpAnswer HttpAnswer::Stall(std::string body, std::size_t sentBytes) {
    return Delivered(std::move(body), Delivery::Stall, sentBytes);
}

HttpAnswer HttpAnswer::Trickle(std::string body, std::size_t slowBytes,
                               std::chrono::milliseconds gap) {
    HttpAnswer answer = Delivered(std::move(body), Delivery::Trickle, slowBytes);
    answer.gap = gap;
    return answer;
}

HttpAnswer HttpAnswer::Endless(std::string piece, std::size_t upTo) {
    return Delivered(std::move(piece), Delivery::Endless, upTo);
}

HttpAnswer HttpAnswer::Delivered(std::string body, Delivery delivery, std::size_t sentBytes) {
    HttpAnswer answer = Body(std::move(body));
    answer.delivery = delivery;
    answer.sentBytes = sentBytes;
    return answer;
}

// Each early return leaves port_ at 0 and no thread running; the destructor copes with such a
// half-built server. The thread starts last, once the listener and the pipe it polls are ready.
HttpTestServer::HttpTestServer() {
    defaultAnswer_ = HttpAnswer::Body({}, 404);
    if (pipe(wake_) != 0)
        return;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The byte is never read, so the pipe stays readable and each later poll in the thread returns
    // at once too.
    if (wake_[1] >= 0) {
        const char byte = 0;
        (void)!write(wake_[1], &byte, 1);
    }
    // Joined before the descriptors are closed, because the thread still polls them until it ends.
    if (thread_.joinable())
        thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            close(fd);
}

std::string HttpTestServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void HttpTestServer::SetAnswer(const std::string& path, HttpAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

void HttpTestServer::SetDefaultAnswer(HttpAnswer answer) {
    std::lock_guard lock(mutex_);
    defaultAnswer_ = std::move(answer);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, which lets Handle add requests meanwhile. Only requests since
    // the last ClearRequests count.
    return recorded_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void HttpTestServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Returns a copy, so the test may replace an answer while the old one is still being sent.
HttpAnswer HttpTestServer::AnswerFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = answers_.find(path);
    return found == answers_.end() ? defaultAnswer_ : found->second;
}

bool HttpTestServer::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void HttpTestServer::Serve() {
    while (!Stopping()) {
        // The negative timeout waits without limit for a client or for the stop byte. After an
        // interrupted poll both revents are still 0, so the loop simply goes round again.
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents)
            return;
        if (!(waits[0].revents & POLLIN))
            continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Runs in this same thread, so a slow or stalled answer holds up the connections queued
        // behind it.
        Handle(client);
        close(client);
    }
}

// One request per connection: read the head, record it, answer, close.
void HttpTestServer::Handle(int client) {
    std::string head;
    // The head can arrive in several pieces, so reading goes on until the blank line that ends it.
    // Silence beyond the limit, a closed connection or a stop drops the client unrecorded.
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd waits[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, kReadLimitMs) <= 0 || waits[1].revents)
            return;
        char buffer[4096];
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    RecordedRequest request;
    if (!Parse(head.substr(0, head.find("\r\n\r\n")), request))
        return;
    // Chosen before the request is recorded, so a test that waits for the request and then sets a
    // new answer does not change this one.
    const HttpAnswer answer = AnswerFor(request.Path());
    {
        // Recorded before anything is sent: once the client has its answer, Requests() already
        // holds the request.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    recorded_.notify_all();

    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                      "\r\nContent-Type: " + answer.contentType + "\r\n";
    // Without a length, the client can tell the end of the body only by the connection closing.
    // The other deliveries announce the full size even when they send less.
    if (answer.delivery != HttpAnswer::Delivery::Endless)
        out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    switch (answer.delivery) {
    case HttpAnswer::Delivery::Whole:
        out += answer.body;
        break;
    case HttpAnswer::Delivery::CutOff:
    case HttpAnswer::Delivery::Stall:
        out += answer.body.substr(0, answer.sentBytes);
        break;
    case HttpAnswer::Delivery::Trickle:
        // Sends the fast part together with the headers: for a 10-byte body with 3 slow bytes, the
        // first 7 go here and indexes 7 to 9 follow singly below.
        out += answer.body.substr(0, answer.body.size() - Slow(answer));
        break;
    case HttpAnswer::Delivery::Endless:
        break;
    }
    if (!SendAll(client, out))
        return;
    // The second stage is for deliveries that go on after the first send; Whole and CutOff have
    // nothing left and fall to the default.
    switch (answer.delivery) {
    case HttpAnswer::Delivery::Trickle:
        for (std::size_t at = answer.body.size() - Slow(answer); at < answer.body.size(); ++at) {
            pollfd wake{wake_[0], POLLIN, 0};
            // Polling the wake pipe serves as the pause: 0 means the gap passed undisturbed,
            // anything else ends the answer, so a stop need not wait out the gap.
            if (poll(&wake, 1, static_cast<int>(answer.gap.count())) != 0 ||
                !SendAll(client, answer.body.substr(at, 1)))
                return;
        }
        break;
    case HttpAnswer::Delivery::Endless:
        // Whole pieces are sent, so the total can pass the bound: a 4-byte piece with a bound of
        // 10 goes out three times, 12 bytes. An empty piece is ruled out because sent would never
        // grow.
        for (std::size_t sent = 0; sent < answer.sentBytes && !answer.body.empty() && !Stopping();
             sent += answer.body.size())
            if (!SendAll(client, answer.body))
                return;
        break;
    case HttpAnswer::Delivery::Stall:
        // Hold the connection open, sending nothing, until the client gives up or the server
        // stops.
        for (;;) {
            pollfd waits[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 && errno != EINTR)
                return;
            if (waits[1].revents)
                return;
            char buffer[512];
            // Whatever the client still sends is read and dropped; a result of 0 or less means it
            // closed or the connection failed.
            if (waits[0].revents && recv(client, buffer, sizeof buffer, 0) <= 0)
                return;
        }
    default:
        break;
    }
    // Tells the client that no more bytes follow. After CutOff it meets this end before the
    // announced length is reached.
    shutdown(client, SHUT_WR);
}

UnansweredPort::UnansweredPort() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || filler_ < 0)
        return;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // A backlog of 0 holds one connection; the filler takes that place, later ones get no answer.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return;
    // Set only after the filler has connected, so a nonzero port means the queue is already taken.
    // The kernel completes that connection without any accept.
    port_ = ntohs(address.sin_port);
}

UnansweredPort::~UnansweredPort() {
    // Both sockets stay open for the object's whole life, since closing either would end the
    // blocked state.
    for (int fd : {filler_, listener_})
        if (fd >= 0)
            close(fd);
}
