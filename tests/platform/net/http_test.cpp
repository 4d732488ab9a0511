/*
 * Exercises HttpGet end to end against local servers that record requests and play back prepared
 * answers. A test sets an answer, fetches an address and compares the returned bytes, and in some
 * tests also the requests the server saw. HttpGet returns only a body, so a failure is visible as
 * an empty or shortened one. Tests of the limits put smaller ones in force through a guard, and
 * measure elapsed time where a time limit should end the transfer.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

#include "platform/files/save_bytes.h"
#include "platform/net/http.h"
#include "tests/support/fixtures.h"
#include "tests/support/net/http_test_server.h"

namespace {

using namespace std::chrono_literals;

// Building the string from the byte range keeps zero bytes, so binary bodies compare in full.
std::string Get(const std::string& url) {
    ByteSet body = HttpGet(url);
    return std::string(body.begin(), body.end());
}

} // namespace

TEST(HttpGet, LimitsAreSixtySecondsToConnectThirtyWithoutAByteAnd64MiBOfBody) {
    EXPECT_EQ(CurrentHttpLimits().connect, 60s);
    EXPECT_EQ(CurrentHttpLimits().stall, 30s);
    EXPECT_EQ(CurrentHttpLimits().body, std::size_t{64} << 20);
}

TEST(HttpGet, BodyComesBackAsReceivedWhateverTheStatus) {
    const std::string places = ReadFixture("search", "two_places.json");
    const std::string invalid = ReadFixture("search", "invalid_utf8.json");
    // The explicit length of 8 is needed because the literal holds zero bytes; without it the
    // string would end after "a".
    const std::string binary("a\0b\xFF\xFE\r\n\0", 8);
    struct Case {
        const char* name;
        int status;
        std::string body;
    } cases[] = {
        {"places, 200", 200, places},
        {"places, 500", 500, places},
        {"error answer, 200", 200, ReadFixture("search", "error_answer.json")},
        {"not found page, 404", 404, "<html>not here</html>"},
        {"bytes that are no UTF-8, 200", 200, invalid},
        {"zero bytes and line ends, 200", 200, binary},
        {"empty body, 200", 200, ""},
        {"empty body, 500", 500, ""},
    };
    HttpTestServer server;
    ASSERT_NE(server.port(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetDefaultAnswer(HttpAnswer::Body(c.body, c.status));
        EXPECT_EQ(Get(server.BaseUrl() + "/v3/place/around?key=k"), c.body);
    }
}

TEST(HttpGet, SendsOneHttp10GetPastEveryCache) {
    HttpTestServer server;
    server.SetDefaultAnswer(HttpAnswer::Body("{}"));
    // The target already holds escapes, a bare comma and a trailing "&=". It must reach the server
    // unchanged, neither escaped twice nor tidied.
    const std::string target = "/v3/place/around?key=0123456789abcdef0123456789abcdef"
                               "&location=116.397428,39.909230&keywords=%E9%85%92%E5%BA%97&=";
    EXPECT_EQ(Get(server.BaseUrl() + target), "{}");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, target);
    EXPECT_EQ(requests[0].version, "HTTP/1.0");
    EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
    EXPECT_EQ(requests[0].Header("Host"), "127.0.0.1:" + std::to_string(server.port()));
}

// Only bytes that may not stand in an address are encoded, as a browser does; the rest of the
// request goes out byte for byte, escapes already made included.
TEST(HttpGet, BytesThatMayNotStandInAnAddressGoOutPercentEncoded) {
    HttpTestServer server;
    server.SetDefaultAnswer(HttpAnswer::Body("{}"));
    // Encoding works byte by byte, with no character set conversion: B1 becomes %B1, and even FF,
    // which no UTF-8 text contains, becomes %FF. A percent sign is never encoded, so "%zz" stays
    // although it is no valid escape.
    struct Case {
        const char* name;
        std::string built;
        std::string sent;
    } cases[] = {
        {"space in the location", "/v3/place/around?key=k&location=116.39, 39.90&keywords=",
         "/v3/place/around?key=k&location=116.39,%2039.90&keywords="},
        {"controls", "/a?l=1\t2\r\n3\x01\x7F", "/a?l=1%092%0D%0A3%01%7F"},
        {"bytes above 127", "/a?l=\xB1\xB1\xBE\xA9\xFF", "/a?l=%B1%B1%BE%A9%FF"},
        {"escapes and marks kept", "/a?l=%E9%85%92%zz&b=<>\"{}|\\^`'[]!$*+;@~",
         "/a?l=%E9%85%92%zz&b=<>\"{}|\\^`'[]!$*+;@~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgetting the previous row's request lets each row expect exactly one.
        server.ClearRequests();
        EXPECT_EQ(Get(server.BaseUrl() + c.built), "{}");
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, c.sent);
    }
}

TEST(HttpGet, FollowsRedirects) {
    HttpTestServer server, other;
    other.SetAnswer("/elsewhere", HttpAnswer::Body("from the other server"));
    // Each status must lead to exactly two requests, the second again a GET over HTTP/1.0. The
    // relative location is resolved against the server that sent it.
    for (int status : {301, 302, 303, 307}) {
        SCOPED_TRACE(status);
        server.ClearRequests();
        server.SetAnswer("/old", HttpAnswer::Redirect("/new?x=1", status));
        server.SetAnswer("/new", HttpAnswer::Body("the new place"));
        EXPECT_EQ(Get(server.BaseUrl() + "/old"), "the new place");
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].method, "GET");
        EXPECT_EQ(requests[1].target, "/new?x=1");
        EXPECT_EQ(requests[1].version, "HTTP/1.0");
    }
    // An absolute location may lead to another host or port.
    server.SetAnswer("/away", HttpAnswer::Redirect(other.BaseUrl() + "/elsewhere"));
    EXPECT_EQ(Get(server.BaseUrl() + "/away"), "from the other server");
}

TEST(HttpGet, RedirectLoopEnds) {
    HttpTestServer server;
    server.SetAnswer("/a", HttpAnswer::Redirect("/b"));
    server.SetAnswer("/b", HttpAnswer::Redirect("/a"));
    EXPECT_EQ(Get(server.BaseUrl() + "/a"), "");
    // More than two requests show that the loop was really followed before it was given up. The
    // exact number of hops is left open.
    EXPECT_GT(server.Requests().size(), 2u);
}

// An answer cannot turn the request into a read of a local file.
TEST(HttpGet, RedirectsLeadOnlyToTheWeb) {
    QTemporaryDir dir;
    std::string secret = dir.filePath(QStringLiteral("secret.txt")).toStdString();
    // The file must really exist, or the empty results below would prove nothing.
    ASSERT_TRUE(SaveBytesToFile(secret, ToByteSet("local secret")));
    HttpTestServer server;
    server.SetAnswer("/file", HttpAnswer::Redirect("file://" + secret));
    EXPECT_EQ(Get(server.BaseUrl() + "/file"), "");
    // The same ban holds for an address given directly, not only for one reached by a redirect.
    EXPECT_EQ(Get("file://" + secret), "");
}

TEST(HttpGet, TransferThatBreaksOffGivesThePartRead) {
    const std::string places = ReadFixture("search", "two_places.json");
    HttpTestServer server;
    // The lengths cover a break before any byte, after the first, in the middle and just before
    // the last. What arrived is returned, so a caller cannot tell a shortened body from a complete
    // one by the result alone.
    for (std::size_t sent : {std::size_t{0}, std::size_t{1}, std::size_t{300}, places.size() - 1}) {
        SCOPED_TRACE(sent);
        server.SetDefaultAnswer(HttpAnswer::CutOff(places, sent));
        EXPECT_EQ(Get(server.BaseUrl() + "/"), places.substr(0, sent));
    }
}

// Past the body limit the transfer ends as one that breaks off: with what was read.
TEST(HttpGet, BodyPastTheLimitEndsWithWhatWasRead) {
    // The limit is 1048576 bytes, and the 16-byte piece divides it evenly: 65536 copies make a
    // body of exactly the limit. The endless answer repeats the same piece, so its first megabyte
    // equals that body as well.
    const std::size_t limit = 1 << 20;
    HttpLimitsGuard limits({60s, 30s, limit});
    const std::string piece = "0123456789abcdef";
    std::string whole;
    while (whole.size() < limit)
        whole += piece;
    HttpTestServer server;
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::string body;
    } cases[] = {
        {"exactly the limit", HttpAnswer::Body(whole), whole},
        {"one byte more", HttpAnswer::Body(whole + "!"), whole},
        {"an answer that never ends", HttpAnswer::Endless(piece, std::size_t{256} << 20), whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetDefaultAnswer(c.answer);
        // EXPECT_EQ would print both megabyte-long bodies on a failure.
        EXPECT_TRUE(Get(server.BaseUrl() + "/") == c.body);
    }
}

TEST(HttpGet, StalledTransferEndsWithThePartRead) {
    // Only the stall limit is shortened; the connect limit stays at 60 seconds, far above the
    // upper bound checked below, so it cannot be what ends the transfer.
    HttpLimitsGuard limits({60s, 2s});
    const std::string places = ReadFixture("search", "two_places.json");
    HttpTestServer server;
    struct Case {
        std::size_t sent;
    } cases[] = {{0}, {300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        server.SetDefaultAnswer(HttpAnswer::Stall(places, c.sent));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Get(server.BaseUrl() + "/"), places.substr(0, c.sent));
        const auto took = std::chrono::steady_clock::now() - start;
        // The lower bound sits a little under the 2 second limit to allow for coarse timers. It
        // also shows that the transfer waited instead of failing at once.
        EXPECT_GE(took, 1500ms);
        EXPECT_LT(took, 15s);
    }
}

TEST(HttpGet, ConnectionNeverAnsweredEndsAtTheConnectLimit) {
    // The stall limit of 30 seconds lies above the 10 second bound below, so only the connect
    // limit can end the call in time.
    HttpLimitsGuard limits({1s, 30s});
    UnansweredPort silent;
    ASSERT_NE(silent.port(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(HttpGet("http://127.0.0.1:" + std::to_string(silent.port()) + "/").empty());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 800ms);
    EXPECT_LT(took, 10s);
}

TEST(HttpGet, RequestThatCannotBeSentGivesEmpty) {
    HttpTestServer plain;
    plain.SetDefaultAnswer(HttpAnswer::Body("plain text, no TLS"));
    const std::string plainHost = "127.0.0.1:" + std::to_string(plain.port());
    // The rows fail at different stages: connecting, resolving, the TLS handshake and parsing the
    // address. The ".invalid" domain is reserved and never resolves. The plain server does have a
    // body to give, so a silent fall back from https to http would show.
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/"},
        {"name that does not resolve", "http://no-such-host.invalid/v3/place/around?key="},
        {"https to a plain server", "https://" + plainHost + "/v3/place/around?key="},
        {"empty address", ""},
        {"no address at all", "not an address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(HttpGet(c.url).empty());
    }
}

// A TLS server whose certificate no authority signed: the request must not go through.
TEST(HttpGet, UntrustedCertificateGivesEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess make;
    make.start(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    const int port = UnusedLocalPort();
    QProcess tls;
    // With -www the server answers a GET with a status page, so a client that accepted the
    // certificate would get a body that is not empty.
    tls.start(QStringLiteral("openssl"),
              {QStringLiteral("s_server"), QStringLiteral("-accept"),
               QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-cert"), cert,
               QStringLiteral("-key"), key, QStringLiteral("-www"), QStringLiteral("-quiet")});
    ASSERT_TRUE(tls.waitForStarted(10000));
    // A started process may not be listening yet. Without this wait a refused connection would
    // also give an empty body, and the test would pass for the wrong reason.
    ASSERT_TRUE(WaitForLocalPort(port));
    EXPECT_TRUE(HttpGet("https://127.0.0.1:" + std::to_string(port) + "/").empty());
    tls.kill();
    tls.waitForFinished(10000);
}
