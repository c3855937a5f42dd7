// The HTTP client against a loopback server: bodies, statuses, progress, failures, cancel, refused URLs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <type_traits>

#include "core/Value.h"
#include "engine/ClassRegistry.h"
#include "engine/http/HttpClient.h"
#include "engine/http/TestServer.h"

namespace engine::http {
namespace {

using testing::Eventually;
using testing::TestServer;

static_assert(std::is_base_of_v<engine::AsyncOperation, WebRequest>, "routines wait on requests");

// Waits up to Eventually's default ten seconds and returns the same reference, so a fetch and its
// wait fit in one expression. A timeout is a non-fatal failure: the caller goes on with an
// unfinished request and its own checks then run against that.
core::Ref<WebRequest> Finished(core::Ref<WebRequest> request) {
  EXPECT_TRUE(Eventually([&] { return request->isDone(); })) << request->url();
  return request;
}

// A loopback port that nothing listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port. getsockname below reads back which one it was, and
  // closing the socket leaves that port with no listener.
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The kernel stores the port in network byte order, so it is converted before being written into
  // a URL as decimal text.
  return ntohs(address.sin_port);
}

// Each test gets a fresh server and client. Members are destroyed in reverse order, so the client
// ends its remaining requests while the server is still up. Tests that need their own options or
// lifetimes build both by hand instead.
class HttpClientTest : public ::testing::Test {
 protected:
  TestServer server_;
  HttpClient client_;
};

TEST_F(HttpClientTest, GetReturnsBodyStatusAndFullProgress) {
  auto request = client_.Get(server_.Url("/ok"));
  EXPECT_EQ(request->url(), server_.Url("/ok"));
  Finished(request);
  EXPECT_EQ(request->error(), "");
  EXPECT_FALSE(request->failed());
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hello \xe4\xb8\x89");
  // Six bytes for "hello " and three for the one UTF-8 character after it.
  EXPECT_EQ(request->bytes().size(), 9u);
  EXPECT_EQ(request->progress(), 1.0f);
  // Polled rather than read once, because a request that is done may still be counted for a moment
  // while the client lets go of its transfer.
  EXPECT_TRUE(Eventually([&] { return client_.ActiveCount() == 0; }));
}

// An HTTP error status is still a completed transfer. The error text is made of the status and its
// reason phrase, so 404 gives "HTTP 404 Not Found", while the body stays readable and progress
// ends at 1.
TEST_F(HttpClientTest, ErrorStatusesReportAnErrorAndKeepTheBody) {
  struct Case {
    const char* path;
    long status;
    const char* error;
    const char* body;
  };
  const Case cases[] = {
      {"/missing", 404, "HTTP 404 Not Found", "no such page"},
      {"/boom", 500, "HTTP 500 Internal Server Error", ""},
  };
  for (const auto& c : cases) {
    auto request = Finished(client_.Get(server_.Url(c.path)));
    EXPECT_EQ(request->status(), c.status);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->text(), c.body);
    EXPECT_EQ(request->progress(), 1.0f);
  }
}

TEST_F(HttpClientTest, SlowBodyReportsProgressHalfWayThenFinishes) {
  auto request = client_.Get(server_.Url("/slow"));
  // An ASSERT, since the checks below mean nothing unless the transfer has reached the gate.
  ASSERT_TRUE(Eventually([&] { return request->progress() >= 0.5f; }));
  // Held at the gate: half the body has arrived and the request is not done.
  EXPECT_FALSE(request->isDone());
  // The server declares 8 bytes and has sent 4, so 4 / 8 = 0.5 exactly, and it cannot move while
  // the gate is shut.
  EXPECT_EQ(request->progress(), 0.5f);
  // The body stays hidden until the request is done, even though bytesReceived already counts the
  // four bytes that came in.
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(request->bytesReceived(), 4);
  EXPECT_EQ(request->error(), "");
  server_.OpenGate();
  Finished(request);
  EXPECT_EQ(request->text(), "abcdefgh");
  EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  auto request = Finished(client_.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok"));
  EXPECT_TRUE(request->failed());
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(request->error().find("onnect"), std::string::npos) << request->error();
  // No response line ever arrived, so the status keeps its zero.
  EXPECT_EQ(request->status(), 0);
  EXPECT_TRUE(request->bytes().empty());
  // Progress ends at 1 on failure too. It tells that the request is over, not that it went well.
  EXPECT_EQ(request->progress(), 1.0f);
}

// The server announces 8 bytes and drops the connection after 4. The status line had already come
// in, so the status is 200 and only failed() shows that the body is incomplete.
TEST_F(HttpClientTest, BrokenTransferKeepsWhatArrived) {
  auto request = Finished(client_.Get(server_.Url("/truncated")));
  EXPECT_TRUE(request->failed());
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "abcd");  // enough to resume from byte 4
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
  struct Case {
    // A std::string and not a char pointer, because one case has a NUL inside it.
    std::string url;
    const char* fragment;
  };
  // The NUL case passes its length, 17 characters up to the last slash plus "a", NUL and "b" = 20.
  // Without the length the literal would end at "a" and become an ordinary acceptable address.
  const Case cases[] = {
      {"ftp://127.0.0.1/file", "scheme \"ftp\""},
      {"file:///etc/passwd", "scheme \"file\""},
      {"jar:file:///data/app.apk!/assets/Login/MainScene.jpg", "scheme \"jar\""},
      {"", "only absolute http and https"},
      {"127.0.0.1/ok", "only absolute http and https"},
      {"http//127.0.0.1/ok", "only absolute http and https"},
      {"http://", "Refused URL"},
      {"http:///path", "Refused URL"},
      {"http://127.0.0.1/a b", "space or a control character"},
      {std::string("http://127.0.0.1/a\0b", 20), "control character"},
      {"http://127.0.0.1/a\r\nX-Injected: 1", "control character"},
  };
  for (const auto& c : cases) {
    // The predicate and the client have to agree: what IsAcceptedUrl turns down, Get and Post
    // refuse as well.
    EXPECT_FALSE(IsAcceptedUrl(c.url)) << c.url;
    auto request = client_.Get(c.url);
    // Refused at once, before any transfer starts.
    ASSERT_TRUE(request->isDone()) << c.url;
    EXPECT_NE(request->error().find(c.fragment), std::string::npos) << c.url << ": " << request->error();
    EXPECT_EQ(request->status(), 0);
    EXPECT_EQ(client_.Post(c.url, {})->isDone(), true);
  }
  // Read once without polling, since a refused request never becomes an active transfer.
  EXPECT_EQ(client_.ActiveCount(), 0u);
  EXPECT_TRUE(IsAcceptedUrl("HTTP://127.0.0.1:1/x"));  // the scheme is case-insensitive
  EXPECT_TRUE(IsAcceptedUrl("https://example.invalid/Gateway.php?platform=android&ver=1"));
}

TEST_F(HttpClientTest, PostSendsFormFieldsUrlEncoded) {
  // The fields cover both halves of the encoding. A space becomes "+", while "&", "=", "/" and "+"
  // are escaped so that a value cannot end its field early. "*", "-", "." and "_" stay, "~" does
  // not. Names are encoded like values, and an empty value still sends "empty=".
  const Form form = {{"name", "a b&c=d"}, {"\xe4\xb8\x89", "x/y+z*-._~"}, {"empty", ""}};
  auto request = Finished(client_.Post(server_.Url("/echo"), form));
  ASSERT_EQ(request->error(), "");
  // The server answers with the content type, a newline and the raw body, so one comparison checks
  // both, including the order of the fields.
  EXPECT_EQ(request->text(),
            "application/x-www-form-urlencoded\n"
            "name=a+b%26c%3Dd&%E4%B8%89=x%2Fy%2Bz*-._%7E&empty=");
}

TEST_F(HttpClientTest, RangeRequestResumesAndResponseHeadersAreReadable) {
  auto request = Finished(client_.Get(server_.Url("/ok"), {{"Range", "bytes=3-"}}));
  ASSERT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 206);
  // Skipping 3 of the 9 bytes leaves 6: "lo " and the three-byte character. Content-Range counts
  // from zero and includes both ends, hence 3-8/9, and bytesReceived counts only this part, not
  // the whole resource.
  EXPECT_EQ(request->text(), "lo \xe4\xb8\x89");
  EXPECT_EQ(request->responseHeader("content-range"), "bytes 3-8/9");
  EXPECT_EQ(request->responseHeader("Content-Range"), "bytes 3-8/9");
  // A header that is absent reads as an empty string, so it looks the same as one sent with an
  // empty value.
  EXPECT_EQ(request->responseHeader("No-Such-Header"), "");
  EXPECT_EQ(request->bytesReceived(), 6);

  auto echoed = Finished(client_.Get(server_.Url("/echo-header"), {{"X-Test", "value with spaces"}}));
  EXPECT_EQ(echoed->responseHeader("X-Echo"), "value with spaces");
}

// A CR LF inside a name or a value would end the header line and begin another. Such headers fail
// the request before it starts, as do an empty name, a name with a space and a value with a NUL.
TEST_F(HttpClientTest, HeadersThatCouldInjectLinesAreRefused) {
  const Headers bad[] = {
      {{"X-Test", "a\r\nInjected: 1"}},     {{"X-Test\r\nInjected", "1"}}, {{"Bad Name", "1"}}, {{"", "1"}},
      {{"X-Test", std::string("a\0b", 3)}},
  };
  for (const auto& headers : bad) {
    auto request = client_.Get(server_.Url("/echo-header"), headers);
    ASSERT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("Refused header"), std::string::npos) << request->error();
  }
  EXPECT_EQ(client_.ActiveCount(), 0u);
}

// Text is encoded byte by byte with uppercase hex, so one three-byte character gives three %XX
// groups. A literal "+" has to become %2B, because a bare one is read back as a space.
TEST(UrlEncodeFormValue, EncodesLikeAFormValue) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},           {"Pixel 7 Pro", "Pixel+7+Pro"}, {"AZaz09*-._", "AZaz09*-._"}, {"a+b", "a%2Bb"},
      {"100%", "100%25"}, {"\xe4\xb8\x89", "%E4%B8%89"},  {"?&=#/", "%3F%26%3D%23%2F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncodeFormValue(c.in), c.out) << c.in;
  }
}

// The scheme rule holds for redirect targets too, not only for the address given to Get. A
// redirect to "/ok" ends with that page's body, one to a file: address ends as a failure.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
  auto followed = Finished(client_.Get(server_.Url("/redirect")));
  EXPECT_EQ(followed->error(), "");
  EXPECT_EQ(followed->text(), "hello \xe4\xb8\x89");

  auto refused = Finished(client_.Get(server_.Url("/redirect-file")));
  EXPECT_TRUE(refused->failed());
  EXPECT_EQ(refused->text().find("localhost"), std::string::npos);
}

TEST_F(HttpClientTest, CancelEndsTheRequestAtOnceAndTheClientGoesOn) {
  auto request = client_.Get(server_.Url("/slow"));
  ASSERT_TRUE(Eventually([&] { return request->progress() >= 0.5f; }));
  request->Cancel();
  // Checked without polling: Cancel settles the request before it returns. The transfer behind it
  // ends a little later, which is why the active count below is polled.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request cancelled");
  // Unlike a broken transfer, which keeps the part that arrived, a cancelled one exposes nothing
  // of the four bytes already received.
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_TRUE(Eventually([&] { return client_.ActiveCount() == 0; }));
  // Lets the server's handler go on after the cancel. Whatever it still sends must not alter the
  // outcome.
  server_.OpenGate();
  request->Cancel();  // a second cancel changes nothing
  EXPECT_EQ(request->error(), "Request cancelled");

  // The same client has to serve a new request after a cancel.
  auto next = Finished(client_.Get(server_.Url("/ok")));
  EXPECT_EQ(next->error(), "");
  // Cancelling a finished request keeps its result.
  next->Cancel();
  EXPECT_EQ(next->status(), 200);
  EXPECT_EQ(next->error(), "");
}

TEST_F(HttpClientTest, ManyRequestsRunTogetherOnOneWorker) {
  // Six at once: the test server's listen backlog is five, so a larger burst only waits for SYN retries.
  std::vector<core::Ref<WebRequest>> requests;
  for (int i = 0; i < 6; ++i) {
    // Requests 0 and 3 fetch "/big", 1 and 4 "/ok", 2 and 5 "/missing". All are started before the
    // first wait, so large, small and error responses overlap.
    requests.push_back(client_.Get(server_.Url(i % 3 == 0 ? "/big" : i % 3 == 1 ? "/ok" : "/missing")));
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    Finished(requests[i]);
    // Repeats the i % 3 choice of the loop above; the two have to change together.
    const long expected = i % 3 == 2 ? 404 : 200;
    EXPECT_EQ(requests[i]->status(), expected) << i;
    if (i % 3 == 0) {
      EXPECT_EQ(requests[i]->bytes().size(), 100000u);
    }
  }
}

// The 100000 bytes of "/big" run into the limit of 1000. Going over it drops the part already
// received instead of handing out a cut body, and the 9-byte fetch afterwards shows that the
// client still works.
TEST(HttpClient, ResponseSizeIsCapped) {
  TestServer server;
  HttpClient::Options options;
  options.maxResponseBytes = 1000;
  HttpClient client(options);
  auto request = Finished(client.Get(server.Url("/big")));
  EXPECT_EQ(request->error(), "Response larger than 1000 bytes");
  EXPECT_TRUE(request->bytes().empty());
  auto small = Finished(client.Get(server.Url("/ok")));
  EXPECT_EQ(small->error(), "");
}

TEST(HttpClient, DestroyingTheClientEndsRequestsInFlight) {
  TestServer server;
  core::Ref<WebRequest> request;
  {
    // The inner scope destroys the client while the request is held half-way, and the reference
    // outside keeps the request itself alive.
    HttpClient client;
    request = client.Get(server.Url("/slow"));
    ASSERT_TRUE(Eventually([&] { return request->progress() >= 0.5f; }));
  }
  // No polling: the client's destructor has to settle its requests before it returns, or whoever
  // waits on one would wait for ever.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "HTTP client shut down");
  request->Cancel();  // the worker is gone; nothing to wake
}

TEST(HttpClient, RequestTravelsAsAValue) {
  TestServer server;
  HttpClient client;
  auto request = Finished(client.Get(server.Url("/ok")));
  // The request goes into a Value as an object and comes back through a cast to its concrete type,
  // with its result intact.
  core::Value value(request);
  ASSERT_TRUE(value.IsObject());
  auto back = core::RefCast<WebRequest>(value.AsObject());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text(), "hello \xe4\xb8\x89");
  EXPECT_EQ(back->TypeName(), "WebRequest");
}

}  // namespace
}  // namespace engine::http

namespace engine::http {
namespace {

TEST(ManualWebRequest, DrivesTheSameInterfaceByHand) {
  // HttpClient refuses this jar: address. Here the URL is only carried along, so a request that is
  // driven by hand can stand for any source.
  ManualWebRequest manual("jar:file:///data/app.apk!/assets/Login/MainScene.jpg");
  const auto request = manual.request();
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->progress(), 0.0f);
  manual.SetProgress(25, 100);
  EXPECT_FLOAT_EQ(request->progress(), 0.25f);
  EXPECT_TRUE(request->bytes().empty());  // nothing readable before done
  // Succeed and Fail return whether they settled the request. The first call gives true and, with
  // no status passed, leaves 200; the later Fail gives false and changes nothing.
  EXPECT_TRUE(manual.Succeed(std::string_view("image bytes")));
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->text(), "image bytes");
  EXPECT_EQ(request->status(), 200);
  EXPECT_FALSE(manual.Fail("late"));  // the first outcome stays
  EXPECT_EQ(request->error(), "");

  ManualWebRequest failing("http://gateway/ServerState.php");
  EXPECT_TRUE(failing.Fail(""));
  EXPECT_EQ(failing.request()->error(), "Request failed");  // never an empty error on failure

  ManualWebRequest cancelled("http://x/");
  // A cancel from the reader's side counts as an outcome too, so the Succeed after it comes too
  // late.
  cancelled.request()->Cancel();
  EXPECT_FALSE(cancelled.Succeed(std::string_view("too late")));
  EXPECT_EQ(cancelled.request()->error(), "Request cancelled");

  // Builds a request that is done from the start, from its URL, body, error and status. With the
  // last two left out, as in the next test, it is a success with status 200.
  const auto done = ManualWebRequest::Finished("file.txt", {}, "No such file", 404);
  EXPECT_TRUE(done->isDone());
  EXPECT_EQ(done->error(), "No such file");
  EXPECT_EQ(done->status(), 404);
}

TEST(WebRequestMembers, ReadableByName) {
  // Has to come before the calls below, which look members up by name in the registry.
  RegisterHttpClasses();
  const auto request = ManualWebRequest::Finished("http://h/p", {'o', 'k'});
  auto& registry = ClassRegistry::Instance();
  struct Case {
    const char* member;
    core::Value expected;
  };
  const Case cases[] = {
      {"isDone", core::Value(true)}, {"progress", core::Value(1.0f)},    {"error", core::Value("")},
      {"text", core::Value("ok")},   {"url", core::Value("http://h/p")}, {"status", core::Value(std::int32_t{200})},
  };
  for (const auto& c : cases) {
    auto result = registry.Call(*request, c.member, {});
    ASSERT_TRUE(result.ok()) << c.member << ": " << result.error();
    EXPECT_EQ(result.value(), c.expected) << c.member;
  }
  // An unknown member name comes back as a failed result that the caller can test.
  EXPECT_FALSE(registry.Call(*request, "NoSuchMember", {}).ok());
}

}  // namespace
}  // namespace engine::http

namespace engine::http {
namespace {

// Missing parts are filled in: port 80 for http, 443 for https, and "/" for no path. Scheme and
// host come out in lower case, while the path keeps its case and carries the query with it.
TEST(ParseHttpUrl, SplitsAcceptedAddresses) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9000/Gateway.php?platform=android&ver=1", "http", "127.0.0.1", 9000,
       "/Gateway.php?platform=android&ver=1"},
      {"HTTPS://Example.Invalid/ServerState.php", "https", "example.invalid", 443, "/ServerState.php"},
      {"http://host", "http", "host", 80, "/"},
  };
  for (const auto& c : cases) {
    auto parts = ParseHttpUrl(c.url);
    ASSERT_TRUE(parts.ok()) << c.url << ": " << parts.error();
    EXPECT_EQ(parts.value().scheme, c.scheme);
    EXPECT_EQ(parts.value().host, c.host);
    EXPECT_EQ(parts.value().port, c.port);
    EXPECT_EQ(parts.value().path, c.path);
  }
  EXPECT_FALSE(ParseHttpUrl("ftp://host/").ok());
  EXPECT_FALSE(ParseHttpUrl("http:///x").ok());
}

TEST(IsSecureOrLoopback, AllowsPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://gateway.invalid/Gateway.php", true},
      {"http://127.0.0.1:8080/Gateway.php", true},
      {"http://127.5.6.7/", true},
      {"http://localhost:1/", true},
      {"http://[::1]:8080/", true},
      {"http://gateway.invalid/Gateway.php", false},
      {"http://127.0.0.1.evil.invalid/", false},
      {"http://10.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSecureOrLoopback(c.url), c.allowed) << c.url;
  }
}

}  // namespace
}  // namespace engine::http

namespace engine::http {
namespace {

// A new status line discards the headers gathered so far, so X-Early from the interim 100 response
// is gone. Lines with no colon or no name are skipped, but a name with an empty value is kept.
TEST(ResponseHeaderLines, StatusLinesStartAfreshAndHeadersAreTrimmed) {
  std::string reason;
  ResponseHeaders headers;
  for (std::string_view line :
       {"HTTP/1.1 100 Continue\r\n", "X-Early: 1\r\n", "HTTP/1.1 206 Partial Content\r\n",
        "Content-Range: \t bytes 5-9/10 \r\n", "no colon here\r\n", ": no name\r\n", "Empty:\r\n", "\r\n"}) {
    ReadHeaderLine(line, reason, headers);
  }
  EXPECT_EQ(reason, "Partial Content");
  EXPECT_EQ(headers, (ResponseHeaders{{"Content-Range", "bytes 5-9/10"}, {"Empty", ""}}));
  EXPECT_EQ(FindResponseHeader(headers, "content-range"), "bytes 5-9/10");
  EXPECT_EQ(FindResponseHeader(headers, "Content-Length"), "");
}

// Surplus is cut rather than treated as an error. The 1000 bytes and 1000 headers sent here have
// to stay at or above both limits, or the equalities would no longer hold.
TEST(ResponseHeaderLines, AFloodOfHeadersAndALongReasonAreCut) {
  std::string reason;
  ResponseHeaders headers;
  ReadHeaderLine("HTTP/1.1 200 " + std::string(1000, 'r') + "\r\n", reason, headers);
  for (int i = 0; i < 1000; ++i) ReadHeaderLine("X-" + std::to_string(i) + ": v\r\n", reason, headers);
  EXPECT_EQ(reason.size(), kMaxReasonBytes);
  EXPECT_EQ(headers.size(), kMaxResponseHeaders);
}

}  // namespace
}  // namespace engine::http
