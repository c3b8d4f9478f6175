#pragma once

#include <QHash>
#include <QObject>
#include <deque>
#include <memory>
#include <vector>

#include "mqtt/MqttConnection.h"
#include "mqtt/MqttPasswords.h"
#include "mqtt/MqttSettings.h"
#include "project/ProjectPart.h"

namespace tarvix {

namespace engine {
class VarsStore;
}
class MessageLog;
class Variant;

// The bridge between Vars slots and MQTT topics, kept with the project.
//
// A slot written on this side (by a script, the Vars editor, another
// program) whose mapping publishes is queued and published at the next turn
// of the event loop with the value it holds then. A message on a topic whose
// mapping subscribes is written into its slot as a script's write is, so the
// Vars event handlers fire; that write is not published back. A payload that
// does not convert is refused and logged with its topic.
//
// The queue holds each slot at most once, so it never grows beyond the slot
// count: while the broker is away it keeps the slots changed meanwhile, and
// on reconnect they go out with their latest values. Messages the broker has
// not confirmed when the connection is lost are queued again.
//
// Under MQTT 3.1.1 the broker sends the bridge its own messages back. A
// message on a subscribed topic is taken for that echo when it carries the
// last payload the bridge published there, or while earlier publications
// there are still on their way back; it is not written into the slot, so
// no event handler fires and nothing goes round in a loop. One entry per
// subscribed topic at most, dropped with the connection.
//
// The status topic holds "online" while connected and the broker's last-will
// "offline" otherwise. Connecting, losing the connection, a refused login and
// a TLS failure are logged with their reasons.
class MqttBridge final : public QObject, public ProjectPart {
  Q_OBJECT

 public:
  // Messages the broker has not yet confirmed, at most; more waits queued.
  static constexpr int kMaxUnconfirmed = 1000;

  MqttBridge(std::shared_ptr<engine::VarsStore> store, MessageLog& log, MqttPasswords passwords = MqttPasswords(),
             QObject* parent = nullptr);
  ~MqttBridge() override;

  const MqttSettings& settings() const { return settings_; }
  // Takes the settings and connects (or disconnects) as they say. Settings
  // with problems are kept but not used: the problems are logged and given.
  QStringList setSettings(const MqttSettings& settings);
  const MqttPasswords& passwords() const { return passwords_; }
  // Stores the password of the current user, host and port and connects
  // again with it. False when it could not be stored.
  bool setPassword(const QString& password);

  MqttConnection::State state() const { return connection_.state(); }
  // The state as the status bar and tarvixctl show it; empty while off.
  QString statusText() const;
  int queuedCount() const { return int(queue_.size()); }
  // Slot messages the broker has confirmed (sent, for QoS 0) since the start.
  qint64 confirmedCount() const { return confirmed_; }
  int slotCount() const;

  // A message outside the Vars mapping (the script object's Publish).
  // False when there is no connection or the client refused it.
  bool publish(const QString& topic, const QByteArray& payload, int qos, bool retain);

  void read(const ProjectFileReader& reader) override;
  void write(ProjectFileWriter& writer) const override;
  void reset() override;

 signals:
  // The settings were changed by setSettings (the project is modified).
  void settingsChanged();
  void statusChanged();

 private:
  // setSettings without telling that the project changed.
  QStringList take(const MqttSettings& settings);
  // Disconnects (logged) and keeps what the broker had not confirmed.
  void stop();
  // Connects as the settings say, when they are enabled and usable.
  void start();
  void buildRoutes();
  void valueWritten(int slot);
  void enqueue(int slot);
  void scheduleSend();
  void sendQueued();
  void connected();
  void messageArrived(const QByteArray& topic, const QByteArray& payload);
  void delivered(int messageId);
  void lost(const QString& reason, int retrySeconds);
  void failed(MqttConnection::Failure kind, const QString& reason, int retrySeconds);
  void requeueUnconfirmed();
  // Notes a publication the broker will send back (3.1.1, subscribed topic).
  void expectEcho(const QByteArray& topic, const QByteArray& payload);
  // True when the message is this bridge's own, coming back.
  bool takeEcho(const QByteArray& topic, const QByteArray& payload);
  void fellBack();
  QString where() const;

  struct Route {
    int mapping = -1;
    int slot = 0;
  };
  // This bridge's publications on one topic not yet heard back.
  struct Echo {
    QByteArray last;  // the payload of the latest
    int earlier = 0;  // how many went before it
  };

  std::shared_ptr<engine::VarsStore> store_;
  MessageLog& log_;
  MqttPasswords passwords_;
  MqttSettings settings_;
  MqttConnection connection_;
  QHash<QByteArray, Route> incoming_;  // topic -> where its value goes
  std::vector<int> outgoing_;          // by slot: the publishing mapping or -1
  std::deque<int> queue_;              // slots waiting to be published, oldest first
  std::vector<char> queued_;           // by slot: in queue_
  QHash<int, int> unconfirmed_;        // message id -> slot
  QHash<QByteArray, Echo> echoes_;     // subscribed topic -> own publications on their way back
  std::vector<char> unsendable_;       // by slot: its value has no text form (told once)
  qint64 confirmed_ = 0;
  bool sendScheduled_ = false;
  bool applyingIncoming_ = false;
  bool everConnected_ = false;
};

}  // namespace tarvix
