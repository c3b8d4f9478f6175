/*
 * Tests MqttPayload's three forms: type-prefixed text, JSON and bare value. The tests check that
 * round trips keep each scalar's type and text and that the wire forms match fixed examples. They
 * also check how a bare payload takes its type from the receiving slot, the reasons given for
 * payloads that do not convert, and that an object cannot be encoded. decode returns a Decoded
 * whose value is empty on refusal, and refusalText turns that refusal into its message.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dispatch/DateSerial.h"
#include "engine/converter/ValueText.h"
#include "lang/modLocale.h"
#include "mqtt/MqttPayload.h"

namespace tarvix::test {
namespace {

class MqttPayloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }
};

struct Form {
  MqttPayloadForm form;
  const char* name;
};
// Pairs each form with a short name for failure messages.
const Form kForms[] = {{MqttPayloadForm::TypeText, "text"}, {MqttPayloadForm::Json, "json"}, {MqttPayloadForm::Bare, "bare"}};

TEST_F(MqttPayloadTest, EveryScalarComesBackWithItsTypeInEveryForm) {
  // Includes edge values: the largest int32, 0.1 and 1e300, a string with a comma and quotes,
  // currency, date, an empty string, Empty and infinity.
  const Variant values[] = {
      Variant(std::int16_t(-7)),          Variant(std::int32_t(2147483647)), Variant(0.1),
      Variant(1e300),                     Variant(float(3.25f)),             Variant(QStringLiteral("tank, level \"A\"")),
      Variant(true),                      Variant(std::uint8_t(200)),        Variant::currency(-123456789),
      Variant::date(45000.5),         Variant(QString()),                Variant(),
      Variant(std::numeric_limits<double>::infinity()),
  };
  for (const Form& form : kForms) {
    for (const Variant& value : values) {
      // A bare empty text cannot tell Empty from an empty String.
      if (form.form == MqttPayloadForm::Bare && value.isEmpty()) continue;
      const QByteArray payload = MqttPayload::encode(value, form.form);
      // A bare payload is read in the type the receiving slot holds.
      const MqttPayload::Decoded decoded = MqttPayload::decode(payload, form.form, value);
      ASSERT_TRUE(decoded.value) << form.name << ' ' << payload.toStdString() << ' ' << MqttPayload::refusalText(decoded).toStdString();
      EXPECT_EQ(decoded.value->vartype(), value.vartype()) << form.name << ' ' << payload.toStdString();
      // Comparing valueToText output checks the value as well as the type.
      EXPECT_EQ(engine::valueToText(*decoded.value), engine::valueToText(value)) << form.name << ' ' << payload.toStdString();
    }
  }
}

TEST_F(MqttPayloadTest, TheFormsLookAsOtherToolsExpect) {
  // TypeText is the type number, a comma and the value; JSON is an object with type and value;
  // Bare is the value alone.
  EXPECT_EQ(MqttPayload::encode(Variant(std::int32_t(42)), MqttPayloadForm::TypeText), "3,42");
  EXPECT_EQ(MqttPayload::encode(Variant(std::int32_t(42)), MqttPayloadForm::Json), R"({"type":3,"value":42})");
  EXPECT_EQ(MqttPayload::encode(Variant(true), MqttPayloadForm::Json), R"({"type":11,"value":true})");
  EXPECT_EQ(MqttPayload::encode(Variant(QStringLiteral("hi")), MqttPayloadForm::Json), R"({"type":8,"value":"hi"})");
  EXPECT_EQ(MqttPayload::encode(Variant(2.5), MqttPayloadForm::Bare), "2.5");
}

TEST_F(MqttPayloadTest, ABarePayloadTakesTheSlotsTypeOrAGuessForAnEmptySlot) {
  struct Case {
    Variant slot;
    const char* payload;
    int type;
  };
  // A typed slot decides: "12" becomes type 2 in an int16 slot, 5 in a double slot and 8 in a
  // string slot. An Empty slot guesses 3 for "12", 5 for "12.5", 11 for "true" and 8 for other
  // text. A Null slot takes a number too large for type 3 as 5.
  const Case cases[] = {
      {Variant(std::int16_t(1)), "12", 2}, {Variant(1.5), "12", 5},          {Variant(QStringLiteral("x")), "12", 8},
      {Variant(), "12", 3},                {Variant(), "12.5", 5},           {Variant(), "true", 11},
      {Variant(), "full", 8},              {Variant::null(), "99999999999", 5},
  };
  for (const Case& c : cases) {
    const MqttPayload::Decoded decoded = MqttPayload::decode(c.payload, MqttPayloadForm::Bare, c.slot);
    ASSERT_TRUE(decoded.value) << c.payload;
    EXPECT_EQ(decoded.value->vartype(), c.type) << c.payload;
  }
}

TEST_F(MqttPayloadTest, WhatDoesNotConvertIsRefusedWithItsReason) {
  struct Case {
    MqttPayloadForm form;
    QByteArray payload;
    Variant slot;
    QString reason;
  };
  // Missing prefix, an unparsable number and an unknown type give 28020; the \xff\xfe text gives
  // 28024; the JSON cases give 28021; bare text an int32 slot cannot take gives 28022 with type 3;
  // one byte over kMaxPayloadBytes gives 28023 with the limit.
  const Case cases[] = {
      {MqttPayloadForm::TypeText, "42", Variant(), LStr(28020)},
      {MqttPayloadForm::TypeText, "3,forty", Variant(), LStr(28020)},
      {MqttPayloadForm::TypeText, "9,x", Variant(), LStr(28020)},
      {MqttPayloadForm::TypeText, "8,\xff\xfe", Variant(), LStr(28024)},
      {MqttPayloadForm::Json, "{\"type\":3}", Variant(), LStr(28021)},
      {MqttPayloadForm::Json, "{\"type\":\"3\",\"value\":1}", Variant(), LStr(28021)},
      {MqttPayloadForm::Json, "{\"type\":2,\"value\":70000}", Variant(), LStr(28021)},
      {MqttPayloadForm::Json, "[1,2]", Variant(), LStr(28021)},
      {MqttPayloadForm::Json, "{\"type\":3,\"value\":{}}", Variant(), LStr(28021)},
      {MqttPayloadForm::Bare, "high", Variant(std::int32_t(1)), LFormat(28022, 3)},
      {MqttPayloadForm::Bare, QByteArray(MqttPayload::kMaxPayloadBytes + 1, 'x'), Variant(), LFormat(28023, MqttPayload::kMaxPayloadBytes)},
  };
  for (const Case& c : cases) {
    const MqttPayload::Decoded decoded = MqttPayload::decode(c.payload, c.form, c.slot);
    // Prints only the first 40 bytes, since the oversized payload would flood the output.
    EXPECT_FALSE(decoded.value) << c.payload.left(40).toStdString();
    EXPECT_EQ(MqttPayload::refusalText(decoded), c.reason) << c.payload.left(40).toStdString();
  }
}

TEST_F(MqttPayloadTest, AnObjectHasNoPayload) {
  // Variant::nothing makes encode throw instead of producing a payload.
  EXPECT_ANY_THROW(MqttPayload::encode(Variant::nothing(), MqttPayloadForm::TypeText));
}

}  // namespace
}  // namespace tarvix::test
