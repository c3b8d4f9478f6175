/*
 * Tests WebSessions. start creates a session with a 32-character id and a separate anti-forgery
 * token, and find looks it up by id at a given time in milliseconds, refreshing its last use. The
 * table holds at most kMaxSessions and evicts the least recently used. failed and succeeded keep a
 * delay for wrong tokens per address.
 */
#include <gtest/gtest.h>

#include "automation/web/WebSessions.h"

namespace tarvix::web {
namespace {

TEST(WebSessionsTest, ASessionIsFoundByItsCookieUntilItIdlesTooLong) {
  WebSessions sessions;
  const WebSessions::Session session = sessions.start(1000);
  EXPECT_EQ(session.id.size(), 32);
  EXPECT_NE(session.id, session.csrf);
  ASSERT_TRUE(sessions.find(session.id, 2000));
  EXPECT_EQ(sessions.find(session.id, 2000)->csrf, session.csrf);
  EXPECT_FALSE(sessions.find("unknown", 2000));
  EXPECT_TRUE(sessions.csrfMatches(session.id, session.csrf));
  EXPECT_FALSE(sessions.csrfMatches(session.id, QByteArray()));
  // A token from another session never matches this one.
  EXPECT_FALSE(sessions.csrfMatches(session.id, sessions.start(2000).csrf));
  // Each use keeps it alive; a long silence ends it.
  ASSERT_TRUE(sessions.find(session.id, 2000 + WebSessions::kIdleLimitMs));
  EXPECT_FALSE(sessions.find(session.id, 2001 + 2 * WebSessions::kIdleLimitMs));
}

TEST(WebSessionsTest, TheLongestUnusedSessionMakesRoomForANewOne) {
  WebSessions sessions;
  const WebSessions::Session first = sessions.start(0);
  const WebSessions::Session second = sessions.start(1);
  // This fills the table to kMaxSessions. first was last used at 20, so the new session at 30
  // evicts second, last used at 1.
  for (int i = 2; i < WebSessions::kMaxSessions; ++i) sessions.start(10);
  ASSERT_TRUE(sessions.find(first.id, 20));  // used again: no longer the oldest
  sessions.start(30);
  EXPECT_TRUE(sessions.find(first.id, 40));
  EXPECT_FALSE(sessions.find(second.id, 40));
}

TEST(WebSessionsTest, WrongTokensSlowTheirAddressUntilTheRightOne) {
  WebSessions sessions;
  const QString address = QStringLiteral("192.0.2.7");
  EXPECT_EQ(sessions.delayFor(address), 0);
  sessions.failed(address);
  // The delay starts at kFirstDelayMs, doubles with each failure and caps at kMaxDelayMs. Other
  // addresses stay at 0, and a success clears the delay.
  EXPECT_EQ(sessions.delayFor(address), WebSessions::kFirstDelayMs);
  sessions.failed(address);
  EXPECT_EQ(sessions.delayFor(address), 2 * WebSessions::kFirstDelayMs);
  for (int i = 0; i < 50; ++i) sessions.failed(address);
  EXPECT_EQ(sessions.delayFor(address), WebSessions::kMaxDelayMs);
  EXPECT_EQ(sessions.delayFor(QStringLiteral("192.0.2.8")), 0);
  sessions.succeeded(address);
  EXPECT_EQ(sessions.delayFor(address), 0);
}

TEST(WebSessionsTest, AFloodOfAddressesSharesOneBrake) {
  WebSessions sessions;
  // kMaxAddresses distinct addresses fill the table of failing addresses.
  for (int i = 0; i < WebSessions::kMaxAddresses; ++i) sessions.failed(QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256));
  const QString late = QStringLiteral("10.9.9.9");
  sessions.failed(late);
  sessions.failed(QStringLiteral("10.9.9.10"));
  // Two failures from two new addresses give the late one a two-failure delay, so addresses beyond
  // the table share one counter.
  EXPECT_EQ(sessions.delayFor(late), 2 * WebSessions::kFirstDelayMs);
}

}  // namespace
}  // namespace tarvix::web
