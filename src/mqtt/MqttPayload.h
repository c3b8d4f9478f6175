#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "dispatch/Variant.h"
#include "mqtt/MqttSettings.h"

namespace tarvix {

// Turns slot values into message payloads and back.
//
//   type-and-text  "3,42", "8,hello": the value converter's form
//   JSON           {"type":3,"value":42}; the value is a JSON number for
//                  whole and floating numbers (a string for infinities and
//                  NaN), true/false for Booleans, null for Empty and Null and
//                  a string of the value text for everything else
//   bare           the value text alone ("42"); read in the type the slot
//                  holds, an empty slot takes a whole number as Long, another
//                  number as Double, True/False as Boolean, anything else as
//                  a String
//
// A payload that is not valid UTF-8, larger than kMaxPayloadBytes or not a
// value of its form is refused: decode gives no value and the reason.
// Encoding and decoding need nothing but the value converter, so the fuzz
// target builds from this file alone; the reasons' texts live apart.
class MqttPayload {
 public:
  static constexpr qsizetype kMaxPayloadBytes = 1 << 20;

  // Raises the converter's error for a value with no text form (an object).
  static QByteArray encode(const Variant& value, MqttPayloadForm form);

  enum class Refusal { None, NotTypeText, NotJson, NotSlotType, TooLarge, NotUtf8 };
  struct Decoded {
    std::optional<Variant> value;
    Refusal refusal = Refusal::None;  // why there is no value
    int type = 0;                     // NotSlotType: the type code tried
  };
  static Decoded decode(const QByteArray& payload, MqttPayloadForm form, const Variant& slotValue);
  // The reason as the message log tells it.
  static QString refusalText(const Decoded& decoded);
};

}  // namespace tarvix
