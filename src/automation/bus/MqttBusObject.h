#pragma once

#include "dispatch/DispatchClass.h"

#include <QPointer>

#include "mqtt/MqttBridge.h"

namespace tarvix::bus {

// The MQTT bridge as other programs reach it:
//   State                   off, connecting, connected or waiting
//   Status                  the state as the status bar shows it
//   Setting(name)           one broker setting as text (get and put): enabled,
//                           host, port, clientid, user, tls, cafile, certfile,
//                           keyfile, keepalive, protocol, statustopic
//   Mappings                one text per mapping, its fields tab-separated:
//                           first, last, topic, direction, qos, retain, payload
//   AddMapping first, last, topic[, direction[, qos[, retain[, payload]]]]
//   RemoveMapping n         (1-based)
//   SetPassword text        stored in the user's config folder
// A change that would leave enabled settings unusable is refused (error 5,
// the problems as its description) and changes nothing.
class MqttBusObject final : public DispatchClass<MqttBusObject> {
 public:
  explicit MqttBusObject(MqttBridge& bridge) : bridge_(&bridge) {}
  static const MemberTable<MqttBusObject>& table();

 private:
  Variant state(Call&);
  Variant status(Call&);
  Variant setting(Call& call);
  Variant setSetting(Call& call);
  Variant mappings(Call&);
  Variant addMapping(Call& call);
  Variant removeMapping(Call& call);
  Variant setPassword(Call& call);
  MqttBridge& bridge() const;
  void change(const MqttSettings& settings);

  QPointer<MqttBridge> bridge_;
};

}  // namespace tarvix::bus
