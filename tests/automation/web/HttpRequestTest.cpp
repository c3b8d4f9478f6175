/*
 * Exercises HttpRequestReader, which takes the raw bytes of one HTTP/1.1 request and reports
 * NeedMore, Ready or Failed. Once it is Ready, the parsed HttpRequest gives the method, path,
 * decoded query values, headers, cookies and body. After Failed, failureStatus gives the HTTP
 * status to answer with. Each test builds a fresh reader and passes it a whole buffer in a single
 * read call.
 */
#include <gtest/gtest.h>

#include "automation/web/HttpRequest.h"

namespace tarvix::web {
namespace {

using State = HttpRequestReader::State;

TEST(HttpRequestTest, ReadsMethodPathQueryHeadersCookieAndBody) {
  HttpRequestReader reader;
  const QByteArray bytes =
      "POST /api/vars/4?from=1&to=a%20b+c&flag HTTP/1.1\r\nHost: 127.0.0.1:8765\r\n"
      "Cookie: a=1; tarvix_session=abc\r\nContent-Length: 5\r\nUpgrade: WebSocket\r\n\r\nhelloNEXT";
  // The buffer holds one complete request followed by four extra bytes. Ready means the head and
  // the Content-Length bytes are complete, even when more input follows.
  ASSERT_EQ(reader.read(bytes), State::Ready);
  const HttpRequest& request = reader.request();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, QStringLiteral("/api/vars/4"));
  // Both %20 and + decode to a space, so a%20b+c reads as "a b c".
  EXPECT_EQ(request.queryValue(QStringLiteral("to")), QStringLiteral("a b c"));
  // A key with no equals sign is present with an empty value. A key that is absent gives a result
  // that tests false.
  EXPECT_EQ(request.queryValue(QStringLiteral("flag")), QString());
  EXPECT_FALSE(request.queryValue(QStringLiteral("none")));
  EXPECT_EQ(request.header("host"), "127.0.0.1:8765");
  EXPECT_EQ(request.cookie("tarvix_session"), QByteArray("abc"));
  // Cookie names must match whole, so tarvix, a prefix of tarvix_session, finds nothing.
  EXPECT_FALSE(request.cookie("tarvix"));
  EXPECT_EQ(request.body, "hello");
  // consumed stops at the end of the five-byte body, leaving the four bytes of NEXT for a
  // following request.
  EXPECT_EQ(reader.consumed(), bytes.size() - 4);
  EXPECT_FALSE(request.isWebSocketUpgrade());  // no "Connection: Upgrade"
}

TEST(HttpRequestTest, WaitsForTheWholeHeadAndBody) {
  HttpRequestReader reader;
  EXPECT_EQ(reader.read("GET / HTTP/1.1\r\nHost: x\r\n"), State::NeedMore);
  // The head is complete, but Content-Length 10 with only three body bytes still needs more input.
  EXPECT_EQ(reader.read("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"), State::NeedMore);
  EXPECT_EQ(reader.read("GET / HTTP/1.1\r\n\r\n"), State::Ready);
}

TEST(HttpRequestTest, RefusesWhatBreaksTheRulesWithItsStatus) {
  // The header value alone is kMaxHeadBytes long, so the request line and header name push the
  // head past its limit.
  const QByteArray longHead = "GET / HTTP/1.1\r\nX: " + QByteArray(HttpRequestReader::kMaxHeadBytes, 'a') + "\r\n\r\n";
  QByteArray manyHeaders = "GET / HTTP/1.1\r\n";
  // The <= bound builds kMaxHeaders + 1 headers, one past the limit.
  for (int i = 0; i <= HttpRequestReader::kMaxHeaders; ++i) manyHeaders += "X" + QByteArray::number(i) + ": 1\r\n";
  manyHeaders += "\r\n";
  // Each case pairs bytes the reader must refuse with the status it must report. Oversized heads
  // or too many headers give 431, even before the head ends. A declared body over the limit gives
  // 413, a chunked body 501, another version 505 and malformed syntax 400.
  const struct Case {
    const char* name;
    QByteArray bytes;
    int status;
  } cases[] = {
      {"head too long", longHead, 431},
      {"head too long, unfinished", QByteArray(HttpRequestReader::kMaxHeadBytes + 1, 'a'), 431},
      {"too many headers", manyHeaders, 431},
      {"body too long", "POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", 413},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"other version", "GET / HTTP/2.0\r\n\r\n", 505},
      {"no version", "GET /\r\n\r\n", 400},
      {"not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
      {"header without colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400},
      {"blank before colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"bare line feed", "GET / HTTP/1.1\r\nA: 1\nB: 2\r\n\r\n", 400},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
      {"control in target", QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n"), 400},
      {"empty method", " / HTTP/1.1\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    HttpRequestReader reader;
    EXPECT_EQ(reader.read(c.bytes), State::Failed) << c.name;
    EXPECT_EQ(reader.failureStatus(), c.status) << c.name;
  }
}

TEST(HttpRequestTest, KnowsAWebSocketUpgrade) {
  // The upgrade is recognised when Connection lists Upgrade among other tokens, not only when
  // Upgrade is its whole value.
  HttpRequestReader reader;
  ASSERT_EQ(reader.read("GET /live HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n"),
            State::Ready);
  EXPECT_TRUE(reader.request().isWebSocketUpgrade());
}

}  // namespace
}  // namespace tarvix::web
