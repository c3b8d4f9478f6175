#pragma once

#include "dispatch/DispatchClass.h"

#include <QPointer>

#include "mqtt/MqttBridge.h"

namespace tarvix {

// The "Mqtt" object scripts see, for messages outside the Vars mapping:
//   Publish topic, payload[, qos[, retain]]   qos 0 (default) or 1; retain
//                                             False by default. A payload
//                                             that is not a String is sent
//                                             as its text.
//   Connected                                 True while the bridge is
//                                             connected
// Publish raises an error when there is no connection, the topic is empty
// or holds a wildcard, or qos is not 0 or 1.
class MqttScriptObject final : public DispatchClass<MqttScriptObject> {
 public:
  explicit MqttScriptObject(MqttBridge& bridge) : bridge_(&bridge) {}
  static const MemberTable<MqttScriptObject>& table();

 private:
  Variant publish(Call& call);
  Variant connected(Call&);
  MqttBridge& bridge() const;

  QPointer<MqttBridge> bridge_;
};

}  // namespace tarvix
