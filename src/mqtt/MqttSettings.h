#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvix {

// How a slot's value travels as a message payload.
enum class MqttPayloadForm {
  TypeText,  // the value converter's type-and-text form: "3,42"
  Json,      // {"type":3,"value":42}
  Bare,      // the value's text alone: "42"
};

enum class MqttDirection { Out, In, Both };

// The MQTT version the bridge speaks: automatic tries 5 and falls back to
// 3.1.1 when the broker refuses it.
enum class MqttProtocol { Automatic, V311, V5 };

// A range of Vars slots and the topics they travel on. In the topic
// pattern "{n}" stands for the slot number and "{client}" for the client id.
struct MqttMapping {
  int first = 1;
  int last = 1;
  QString topic;
  MqttDirection direction = MqttDirection::Both;
  int qos = 1;
  bool retain = true;
  MqttPayloadForm form = MqttPayloadForm::TypeText;

  bool publishes() const { return direction != MqttDirection::In; }
  bool subscribes() const { return direction != MqttDirection::Out; }
  // The topic of one slot of the range.
  QString topicOf(int slot, const QString& clientId) const;
  friend bool operator==(const MqttMapping&, const MqttMapping&) = default;
};

// The bridge's settings, kept in the project file. The password is not
// among them: it stays in the user's config folder (MqttPasswords).
struct MqttSettings {
  static constexpr int kDefaultPort = 1883;
  static constexpr int kDefaultKeepAlive = 60;
  static constexpr const char* kDefaultTopic = "tarvix/{client}/vars/{n}";
  static constexpr const char* kDefaultStatusTopic = "tarvix/{client}/status";

  bool enabled = false;
  QString host = QStringLiteral("localhost");
  int port = kDefaultPort;
  QString clientId;
  QString user;
  bool tls = false;
  QString caFile;
  QString certFile;  // client certificate, optional
  QString keyFile;   // its private key
  int keepAlive = kDefaultKeepAlive;
  MqttProtocol protocol = MqttProtocol::Automatic;
  QString statusTopic = QString::fromLatin1(kDefaultStatusTopic);
  QList<MqttMapping> mappings;

  // The status topic with the client id filled in.
  QString resolvedStatusTopic() const;
  // The client id, or one made from the host name when none is set.
  QString effectiveClientId() const;
  // What keeps the settings from being used, one numbered text each; empty
  // when they can be used. slotCount bounds the mappings' ranges.
  QStringList problems(int slotCount) const;
  friend bool operator==(const MqttSettings&, const MqttSettings&) = default;
};

// The names the project file and tarvixctl use for the enumerations.
QString directionName(MqttDirection direction);
bool directionFromName(const QString& name, MqttDirection& direction);
QString payloadFormName(MqttPayloadForm form);
bool payloadFormFromName(const QString& name, MqttPayloadForm& form);
QString protocolName(MqttProtocol protocol);
bool protocolFromName(const QString& name, MqttProtocol& protocol);

}  // namespace tarvix
