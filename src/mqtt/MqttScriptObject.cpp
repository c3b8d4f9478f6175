/*
 * Implements the script-visible Mqtt object. A member table binds Publish and Connected to methods
 * that check their arguments and then reach the bridge through a guarded pointer. Each of them
 * raises an error when that bridge no longer exists.
 */
#include "mqtt/MqttScriptObject.h"

#include "dispatch/AutomationError.h"
#include "lang/modLocale.h"
#include "mqtt/MqttTopics.h"

namespace tarvix {

namespace {

constexpr int kNotConnectedText = 28045;
constexpr int kBadTopicText = 28046;
constexpr int kBadQosText = 28047;
// The errors scripts get: the bridge's own, above the language's numbers.
constexpr int kNotConnectedError = 28045;

}  // namespace

const MemberTable<MqttScriptObject>& MqttScriptObject::table() {
  // Built once on first use and shared by every instance; Publish accepts two to four arguments,
  // matching topic, payload and the optional qos and retain.
  static const auto t = MemberTable<MqttScriptObject>(u"Mqtt")
                            .method(u"Publish", &MqttScriptObject::publish, 2, 4)
                            .get(u"Connected", &MqttScriptObject::connected);
  return t;
}

MqttBridge& MqttScriptObject::bridge() const {
  // bridge_ is a QPointer, so it reads null once the bridge object is destroyed; publish and
  // connected both go through here.
  if (!bridge_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *bridge_;
}

Variant MqttScriptObject::publish(Call& call) {
  const QString topic = call.arg(0).toString();
  const Variant& payload = call.arg(1);
  // A missing qos counts as 0 and a missing retain as False.
  const int qos = call.argOr(2, Variant(std::int32_t(0))).toLong();
  const bool retain = call.argOr(3, Variant(false)).toBool();
  // Topic and qos are checked before the bridge is reached, so a bad call raises its own error
  // even while disconnected.
  if (!isPublishTopic(topic)) raiseError(int(ErrorNumber::InvalidProcedureCall), LStr(kBadTopicText));
  if (qos != 0 && qos != 1) raiseError(int(ErrorNumber::InvalidProcedureCall), LStr(kBadQosText));
  // A false return from the bridge is reported as no connection. The payload goes out as the UTF-8
  // bytes of its text form.
  if (!bridge().publish(topic, payload.toString().toUtf8(), qos, retain)) raiseError(kNotConnectedError, LStr(kNotConnectedText));
  return {};
}

Variant MqttScriptObject::connected(Call&) {
  return Variant(bridge().state() == MqttConnection::State::Connected);
}

}  // namespace tarvix
