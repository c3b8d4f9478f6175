#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "mqtt/MqttSettings.h"

struct mosquitto;
class QSocketNotifier;

namespace tarvix {

// What a connection needs to reach its broker.
struct MqttEndpoint {
  QString host;
  int port = 1883;
  QString clientId;
  QString user;
  QString password;
  bool tls = false;
  QString caFile;
  QString certFile;
  QString keyFile;
  int keepAlive = 60;
  MqttProtocol protocol = MqttProtocol::Automatic;
  QString willTopic;  // empty: no last will; its message is "offline"
};

// One client connection to an MQTT broker, driven from the
// program's event loop: the client's socket sits under socket notifiers
// and a one-second beat keeps the connection alive, so every callback,
// and with it every value, arrives on the thread that owns the Vars store.
//
// Once opened it keeps trying: a failed or lost connection is tried again
// after 1 s, then 2, 4, ... up to 60 s, and the wait starts over at 1 s
// after a connection succeeds. In automatic mode it speaks MQTT 5 and,
// once the broker refuses that version, 3.1.1 on every later attempt until
// it is opened again. Each attempt uses a fresh client, so nothing
// queued for a lost connection is sent later behind newer values.
class MqttConnection final : public QObject {
  Q_OBJECT

 public:
  enum class State { Off, Connecting, Connected, Waiting };
  enum class Failure { Network, Refused, Tls };
  static constexpr int kFirstRetrySeconds = 1;
  static constexpr int kLastRetrySeconds = 60;

  explicit MqttConnection(QObject* parent = nullptr);
  ~MqttConnection() override;

  void open(const MqttEndpoint& endpoint);
  // Disconnects cleanly; a connection with a last-will topic first
  // publishes "offline" there itself, since the broker keeps the will for
  // connections that end without a goodbye.
  void close();

  State state() const { return state_; }
  // The wait before the next attempt while Waiting.
  int waitSeconds() const { return waitSeconds_; }
  const MqttEndpoint& endpoint() const { return endpoint_; }
  // The version of the current or next attempt: V311 or V5.
  MqttProtocol protocol() const { return protocol_; }
  // Under 3.1.1 the broker sends this client's own messages back to it.
  bool hearsOwnMessages() const { return protocol_ == MqttProtocol::V311; }

  // The message id, or -1 when there is no connection or the client
  // refused the message.
  int publish(const QByteArray& topic, const QByteArray& payload, int qos, bool retain);
  // Subscribes; under MQTT 5 without hearing this client's own messages.
  bool subscribe(const QStringList& topics, int qos);

  // The next wait after one of `seconds`.
  static int nextRetrySeconds(int seconds);

 signals:
  void connected();
  // A connection that had been made is gone.
  void lost(const QString& reason, int retrySeconds);
  // An attempt failed before the connection was made.
  void failed(MqttConnection::Failure kind, const QString& reason, int retrySeconds);
  void messageArrived(const QByteArray& topic, const QByteArray& payload);
  // The broker has the message (QoS 1) or it left (QoS 0).
  void delivered(int messageId);
  void stateChanged();
  // The broker refused MQTT 5; the next attempt, at once, speaks 3.1.1.
  void fellBack();

 private:
  void attempt();
  bool configure();
  void watchSocket();
  void readReady();
  void writeReady();
  void beat();
  void updateWriteWatch();
  // Ends the attempt or connection with a libmosquitto error code.
  void fail(int rc);
  // The same once control is back from the client, unless a new attempt
  // has begun by then.
  void failLater(int rc);
  void dropClient();
  void setState(State state);

  MqttEndpoint endpoint_;
  mosquitto* client_ = nullptr;
  std::unique_ptr<QSocketNotifier> readNotifier_;
  std::unique_ptr<QSocketNotifier> writeNotifier_;
  QTimer beat_;
  QTimer retry_;
  State state_ = State::Off;
  MqttProtocol protocol_ = MqttProtocol::V5;
  bool versionRefused_ = false;  // the broker refused this attempt's version
  int retrySeconds_ = kFirstRetrySeconds;  // the wait after the next failure
  int waitSeconds_ = 0;
  QString refusal_;    // the broker's reason for refusing the login
  QString lastError_;  // the client's last error line (TLS reasons)
  int attempts_ = 0;
  QElapsedTimer attemptClock_;
  bool failing_ = false;
  bool publishing_ = false;
};

}  // namespace tarvix
