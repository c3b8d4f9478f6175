#pragma once

#include "mqtt/MqttSettings.h"

namespace tarvix {

class ProjectFileReader;
class ProjectFileWriter;

// The bridge's sections of the project file:
//   [Mqtt]        Enabled, Host, Port, ClientId, User, Tls, CaFile, CertFile,
//                 KeyFile, KeepAlive, StatusTopic
//   [MqttMap(N)]  First, Last, Topic, Direction (out/in/both), Qos, Retain,
//                 Payload (text/json/bare)
// A project without them has the bridge off. A value that cannot be read
// keeps its default, so a damaged section never keeps the project from
// opening; the bridge then checks the settings before it connects.
MqttSettings readMqttSettings(const ProjectFileReader& reader);
void writeMqttSettings(ProjectFileWriter& writer, const MqttSettings& settings);

}  // namespace tarvix
