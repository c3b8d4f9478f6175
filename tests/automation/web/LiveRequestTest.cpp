/*
 * Tests live::parse, which turns one text message from a page into a Request variant holding
 * WatchVars, WatchSheet, Ping or Refused. Its second argument bounds the highest slot a vars range
 * may reach.
 */
#include <gtest/gtest.h>

#include "automation/web/LiveRequest.h"

namespace tarvix::web::live {
namespace {

TEST(LiveRequestTest, ReadsEachKindOfMessage) {
  const Request vars = parse(R"({"type":"vars","from":3,"to":10})", 100);
  ASSERT_TRUE(std::holds_alternative<WatchVars>(vars));
  EXPECT_EQ(std::get<WatchVars>(vars).from, 3);
  EXPECT_EQ(std::get<WatchVars>(vars).to, 10);
  // A vars message without a range parses to an empty range whose from exceeds its to.
  const Request none = parse(R"({"type":"vars"})", 100);
  ASSERT_TRUE(std::holds_alternative<WatchVars>(none));
  EXPECT_GT(std::get<WatchVars>(none).from, std::get<WatchVars>(none).to);
  const Request sheet = parse(R"({"type":"sheet","on":true})", 100);
  ASSERT_TRUE(std::holds_alternative<WatchSheet>(sheet));
  EXPECT_TRUE(std::get<WatchSheet>(sheet).on);
  EXPECT_TRUE(std::holds_alternative<Ping>(parse(R"({"type":"ping"})", 100)));
}

TEST(LiveRequestTest, RefusesEverythingElse) {
  // Each of these messages must be refused. They cover bad JSON, a non-object, an unknown type,
  // slot 0, a range past the bound or reversed, non-integer, string, missing or huge numbers, a
  // missing or non-boolean on, and a message longer than kMaxMessageBytes.
  const QByteArray refused[] = {
      "",
      "not json",
      "[1,2]",
      R"({"type":"launch"})",
      R"({"type":"vars","from":0,"to":5})",
      R"({"type":"vars","from":5,"to":101})",
      R"({"type":"vars","from":6,"to":5})",
      R"({"type":"vars","from":1.5,"to":5})",
      R"({"type":"vars","from":"1","to":5})",
      R"({"type":"vars","from":1})",
      R"({"type":"vars","from":1e300,"to":5})",
      R"({"type":"sheet","on":"yes"})",
      R"({"type":"sheet"})",
      "{\"type\":\"ping\",\"pad\":\"" + QByteArray(kMaxMessageBytes, 'x') + "\"}",
  };
  for (const QByteArray& message : refused)
    EXPECT_TRUE(std::holds_alternative<Refused>(parse(message, 100))) << message.left(80).toStdString();
  // With a bound of 2000, the range 1 to 600 fits the store but spans more than kMaxSlots slots,
  // so it is refused.
  EXPECT_TRUE(std::holds_alternative<Refused>(parse(R"({"type":"vars","from":1,"to":600})", 2000)))
      << "more than " << kMaxSlots << " slots";
}

}  // namespace
}  // namespace tarvix::web::live
