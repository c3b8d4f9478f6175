/*
 * Maps a decode refusal to the localized text the message log shows. NotSlotType includes the type
 * code that was tried, and TooLarge includes the byte limit.
 */
#include "lang/modLocale.h"
#include "mqtt/MqttPayload.h"

namespace tarvix {

QString MqttPayload::refusalText(const Decoded& decoded) {
  switch (decoded.refusal) {
    case Refusal::None: return {};
    case Refusal::NotTypeText: return LStr(28020);
    case Refusal::NotJson: return LStr(28021);
    case Refusal::NotSlotType: return LFormat(28022, decoded.type);
    case Refusal::TooLarge: return LFormat(28023, kMaxPayloadBytes);
    case Refusal::NotUtf8: return LStr(28024);
  }
  return {};
}

}  // namespace tarvix
