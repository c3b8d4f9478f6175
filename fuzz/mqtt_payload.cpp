// Fuzzes the MQTT bridge's payload forms: the first byte chooses the form and
// the type the receiving slot holds, the rest is the payload. A payload is
// either refused with a reason or read as a value that, published again in
// the same form, reads back to the same value.
#include <cstdint>
#include <cstdlib>

#include "engine/converter/ValueText.h"
#include "mqtt/MqttPayload.h"

namespace {

using tarvix::MqttPayload;
using tarvix::MqttPayloadForm;
using tarvix::Variant;

const Variant kSlotValues[] = {Variant(), Variant::null(), Variant(std::int16_t(1)), Variant(std::int32_t(1)), Variant(1.5f),
                               Variant(1.5), Variant::currency(1), Variant::date(1), Variant(QStringLiteral("x")),
                               Variant(true), Variant(std::uint8_t(1))};
constexpr MqttPayloadForm kForms[] = {MqttPayloadForm::TypeText, MqttPayloadForm::Json, MqttPayloadForm::Bare};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const MqttPayloadForm form = kForms[data[0] % 3];
  const Variant& slot = kSlotValues[(data[0] / 3) % std::size(kSlotValues)];
  const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const MqttPayload::Decoded decoded = MqttPayload::decode(payload, form, slot);
  if (!decoded.value) {
    if (decoded.refusal == MqttPayload::Refusal::None) std::abort();
    return 0;
  }
  const QByteArray again = MqttPayload::encode(*decoded.value, form);
  const MqttPayload::Decoded back = MqttPayload::decode(again, form, *decoded.value);
  if (!back.value || tarvix::engine::valueToText(*back.value) != tarvix::engine::valueToText(*decoded.value)) std::abort();
  return 0;
}
