/*
 * Drives one libmosquitto client from the Qt event loop, with no network thread of its own. open
 * starts an attempt; attempt builds a fresh client through configure, connects asynchronously and
 * hands its socket to read and write notifiers, while the one-second beat runs the client's
 * housekeeping and ends attempts to brokers that stay silent. The client's callbacks get this
 * object as user data and turn into signals. Every error goes through fail, which either falls
 * back to MQTT 3.1.1 at once or schedules the next attempt with a doubling wait. The attempts_
 * counter ties each deferred call to the attempt that queued it, so whatever a dropped client left
 * behind is ignored.
 */
#include "mqtt/MqttConnection.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <vector>

#include "lang/modLocale.h"

namespace tarvix {

namespace {

constexpr int kBeatMs = 1000;
constexpr int kUnreadableFileText = 28026;
const QByteArray kOffline = QByteArrayLiteral("offline");
// The most packets one read or write wake-up hands to the client before control returns to the
// event loop.
constexpr int kPacketsPerRead = 100;

struct Library {
  Library() { mosquitto_lib_init(); }
  ~Library() { mosquitto_lib_cleanup(); }
};

// The function-local static starts the library on the first connection made and cleans it up at
// program exit.
void useLibrary() { static const Library library; }

QString errorText(int rc) { return QString::fromUtf8(mosquitto_strerror(rc)); }

// A broker answers an unknown version with the MQTT 5 reason code, or, when
// it speaks only 3.1.1, with that version's return code.
bool refusesVersion(int rc) {
  // Both codes lead fail to the 3.1.1 fallback, whichever of the two versions the broker answered
  // in.
  return rc == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION || rc == CONNACK_REFUSED_PROTOCOL_VERSION;
}

}  // namespace

MqttConnection::MqttConnection(QObject* parent) : QObject(parent) {
  useLibrary();
  beat_.setInterval(kBeatMs);
  connect(&beat_, &QTimer::timeout, this, &MqttConnection::beat);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &MqttConnection::attempt);
}

MqttConnection::~MqttConnection() { dropClient(); }

// Doubles the wait up to the cap: 1, 2, 4, 8, 16, 32, then min(64, 60) = 60, and 60 from then on.
int MqttConnection::nextRetrySeconds(int seconds) { return std::min(seconds * 2, kLastRetrySeconds); }

void MqttConnection::open(const MqttEndpoint& endpoint) {
  // Ends any earlier client first, so its "offline" goes out and its timers stop before the new
  // endpoint replaces the old one.
  close();
  endpoint_ = endpoint;
  // Automatic and V5 both start with MQTT 5; only an explicit V311 starts with 3.1.1.
  protocol_ = endpoint.protocol == MqttProtocol::V311 ? MqttProtocol::V311 : MqttProtocol::V5;
  retrySeconds_ = kFirstRetrySeconds;
  attempt();
}

void MqttConnection::close() {
  retry_.stop();
  beat_.stop();
  if (client_ && state_ == State::Connected) {
    if (!endpoint_.willTopic.isEmpty()) publish(endpoint_.willTopic.toUtf8(), kOffline, 0, true);
    mosquitto_disconnect(client_);
  }
  dropClient();
  setState(State::Off);
}

bool MqttConnection::configure() {
  // A clean session, with this object as the user data that every callback below casts back.
  client_ = mosquitto_new(endpoint_.clientId.toUtf8().constData(), true, this);
  if (!client_) return false;
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION,
                       protocol_ == MqttProtocol::V5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
  mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1);
  mosquitto_connect_v5_callback_set(client_, [](mosquitto*, void* self, int rc, int, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    // A refused login only records its reason and whether the version was the cause; fail reads
    // both once the attempt ends.
    if (rc != 0) {
      connection->refusal_ = QString::fromUtf8(mosquitto_reason_string(rc));
      connection->versionRefused_ = refusesVersion(rc);
      return;
    }
    connection->retrySeconds_ = kFirstRetrySeconds;
    connection->setState(State::Connected);
    emit connection->connected();
  });
  mosquitto_disconnect_v5_callback_set(client_, [](mosquitto*, void* self, int rc, const mosquitto_property*) {
    // Called from inside the client: the client ends once control is back.
    auto* connection = static_cast<MqttConnection*>(self);
    // A clean disconnect (rc 0) comes from close, which already tears everything down itself.
    if (rc != 0) connection->failLater(rc);
  });
  mosquitto_message_v5_callback_set(
      client_, [](mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*) {
        emit static_cast<MqttConnection*>(self)->messageArrived(
            QByteArray(message->topic),
            QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
      });
  mosquitto_publish_v5_callback_set(client_, [](mosquitto*, void* self, int mid, int, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (!connection->publishing_) {
      emit connection->delivered(mid);
      return;
    }
    // A QoS 0 message can leave inside the publish call, before its caller
    // knows its id: told once the call has returned.
    const int attempt = connection->attempts_;
    // Deferred to the next turn of the loop, so the caller of publish has its id before delivered
    // names it; a new attempt in between drops the call.
    QMetaObject::invokeMethod(
        connection, [connection, mid, attempt] { if (attempt == connection->attempts_) emit connection->delivered(mid); },
        Qt::QueuedConnection);
  });
  mosquitto_log_callback_set(client_, [](mosquitto*, void* self, int level, const char* text) {
    // Only error lines are kept, as the reason fail gives for a TLS failure.
    if (level == MOSQ_LOG_ERR) static_cast<MqttConnection*>(self)->lastError_ = QString::fromUtf8(text);
  });
  if (!endpoint_.user.isEmpty()) {
    // Kept in a local so the pointer stays valid through the call; an empty password logs in with
    // the user name alone.
    const QByteArray password = endpoint_.password.toUtf8();
    mosquitto_username_pw_set(client_, endpoint_.user.toUtf8().constData(),
                              endpoint_.password.isEmpty() ? nullptr : password.constData());
  }
  // The will is QoS 1 and retained, so the status topic reads "offline" after any connection that
  // ends without a goodbye.
  if (!endpoint_.willTopic.isEmpty())
    mosquitto_will_set(client_, endpoint_.willTopic.toUtf8().constData(), int(kOffline.size()), kOffline.constData(), 1,
                       true);
  return true;
}

void MqttConnection::attempt() {
  // A fresh client every time; bumping attempts_ voids whatever deferred call the previous one
  // left queued.
  dropClient();
  ++attempts_;
  attemptClock_.start();
  refusal_.clear();
  versionRefused_ = false;
  lastError_.clear();
  setState(State::Connecting);
  // The only reason configure gives for returning false is that mosquitto_new returned no client.
  if (!configure()) {
    fail(MOSQ_ERR_NOMEM);
    return;
  }
  if (endpoint_.tls) {
    for (const QString& file : {endpoint_.caFile, endpoint_.certFile, endpoint_.keyFile}) {
      // Checked up front, so the reason names the file instead of a generic TLS error.
      if (!file.isEmpty() && !QFileInfo(file).isReadable()) {
        lastError_ = LFormat(kUnreadableFileText, file);
        fail(MOSQ_ERR_TLS);
        return;
      }
    }
    const QByteArray ca = endpoint_.caFile.toLocal8Bit();
    const QByteArray cert = endpoint_.certFile.toLocal8Bit();
    const QByteArray key = endpoint_.keyFile.toLocal8Bit();
    const int rc = mosquitto_tls_set(client_, ca.constData(), nullptr, cert.isEmpty() ? nullptr : cert.constData(),
                                     key.isEmpty() ? nullptr : key.constData(), nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
      lastError_ = errorText(rc);
      fail(MOSQ_ERR_TLS);
      return;
    }
  }
  const int rc = mosquitto_connect_async(client_, endpoint_.host.toUtf8().constData(), endpoint_.port,
                                         endpoint_.keepAlive);
  if (rc != MOSQ_ERR_SUCCESS) {
    fail(rc);
    return;
  }
  // With no socket yet no notifiers are made, and only the beat drives the client.
  watchSocket();
  beat_.start();
}

void MqttConnection::watchSocket() {
  const int socket = mosquitto_socket(client_);
  if (socket < 0) return;
  readNotifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  connect(readNotifier_.get(), &QSocketNotifier::activated, this, &MqttConnection::readReady);
  writeNotifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
  connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &MqttConnection::writeReady);
  updateWriteWatch();
}

void MqttConnection::readReady() {
  if (!client_) return;
  // A read error, including the broker closing the socket, ends the attempt or connection through
  // fail.
  const int rc = mosquitto_loop_read(client_, kPacketsPerRead);
  if (rc != MOSQ_ERR_SUCCESS) {
    fail(rc);
    return;
  }
  updateWriteWatch();
}

void MqttConnection::writeReady() {
  if (!client_) return;
  const int rc = mosquitto_loop_write(client_, kPacketsPerRead);
  if (rc != MOSQ_ERR_SUCCESS) {
    fail(rc);
    return;
  }
  updateWriteWatch();
}

void MqttConnection::beat() {
  if (!client_) return;
  // A broker that never answers (packets dropped on the way) ends the
  // attempt after one keep-alive period.
  if (state_ == State::Connecting && attemptClock_.elapsed() > qint64(endpoint_.keepAlive) * 1000) {
    fail(MOSQ_ERR_TIMEOUT);
    return;
  }
  const int rc = mosquitto_loop_misc(client_);
  if (rc != MOSQ_ERR_SUCCESS) {
    fail(rc);
    return;
  }
  updateWriteWatch();
}

void MqttConnection::updateWriteWatch() {
  // Write wake-ups are wanted only while the client has outgoing data, since an idle socket is
  // nearly always writable and would wake the loop on every turn.
  if (writeNotifier_ && client_) writeNotifier_->setEnabled(mosquitto_want_write(client_));
}

void MqttConnection::fail(int rc) {
  // failing_ stops a re-entered call; Off and Waiting mean the attempt already ended, so late
  // reports are dropped.
  if (failing_ || state_ == State::Off || state_ == State::Waiting) return;
  failing_ = true;
  const bool wasConnected = state_ == State::Connected;
  dropClient();
  beat_.stop();
  // Falls back once, only in automatic mode and only from MQTT 5; the retry starts on the next
  // turn without doubling the wait and without emitting lost or failed.
  if (versionRefused_ && endpoint_.protocol == MqttProtocol::Automatic && protocol_ == MqttProtocol::V5) {
    protocol_ = MqttProtocol::V311;
    ++attempts_;  // what the refused client left queued is void
    failing_ = false;
    retry_.start(0);
    emit fellBack();
    return;
  }
  const int wait = retrySeconds_;
  waitSeconds_ = wait;
  retrySeconds_ = nextRetrySeconds(retrySeconds_);
  setState(State::Waiting);
  retry_.start(wait * 1000);
  const bool tls = rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_TLS_HANDSHAKE;
  // The broker's refusal comes first, then the client's logged TLS line for TLS errors, else the
  // library's text for rc.
  const QString reason = !refusal_.isEmpty() ? refusal_ : tls && !lastError_.isEmpty() ? lastError_ : errorText(rc);
  failing_ = false;
  if (wasConnected)
    emit lost(reason, wait);
  else
    emit failed(!refusal_.isEmpty() ? Failure::Refused : tls ? Failure::Tls : Failure::Network, reason, wait);
}

void MqttConnection::failLater(int rc) {
  const int attempt = attempts_;
  // Used from inside client callbacks and publish, so the client is never destroyed while its own
  // code is still on the stack.
  QMetaObject::invokeMethod(
      this, [this, rc, attempt] { if (attempt == attempts_) fail(rc); }, Qt::QueuedConnection);
}

void MqttConnection::dropClient() {
  // The notifiers go first so that neither fires on a socket the client has already closed.
  readNotifier_.reset();
  writeNotifier_.reset();
  if (client_) {
    mosquitto_destroy(client_);
    client_ = nullptr;
  }
}

void MqttConnection::setState(State state) {
  if (state_ == state) return;
  state_ = state;
  emit stateChanged();
}

int MqttConnection::publish(const QByteArray& topic, const QByteArray& payload, int qos, bool retain) {
  if (!client_ || state_ != State::Connected) return -1;
  int mid = 0;
  publishing_ = true;
  const int rc = mosquitto_publish_v5(client_, &mid, topic.constData(), int(payload.size()), payload.constData(), qos,
                                      retain, nullptr);
  publishing_ = false;
  if (rc != MOSQ_ERR_SUCCESS) {
    // Only errors meaning the connection is gone end it; any other refusal just returns -1 and
    // leaves the connection up.
    if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO)
      failLater(rc);
    return -1;
  }
  updateWriteWatch();
  return mid;
}

bool MqttConnection::subscribe(const QStringList& topics, int qos) {
  // An empty list counts as success with nothing sent; otherwise there must be a live connection.
  if (!client_ || state_ != State::Connected || topics.isEmpty()) return topics.isEmpty();
  std::vector<QByteArray> bytes;
  bytes.reserve(std::size_t(topics.size()));
  std::vector<char*> pointers;
  for (const QString& topic : topics) bytes.push_back(topic.toUtf8());
  // The pointers are taken only after every topic is in the vector, so no later push_back can move
  // the bytes under them.
  for (QByteArray& topic : bytes) pointers.push_back(topic.data());
  // MQTT 5's no-local option keeps the broker from sending this client's own publications back;
  // 3.1.1 has no such option.
  const int options = protocol_ == MqttProtocol::V5 ? MQTT_SUB_OPT_NO_LOCAL : 0;
  const int rc = mosquitto_subscribe_multiple(client_, nullptr, int(pointers.size()), pointers.data(), qos, options,
                                              nullptr);
  updateWriteWatch();
  return rc == MOSQ_ERR_SUCCESS;
}

}  // namespace tarvix
