/*
 * Bridges a Vars store and an MQTT connection in both directions. Writes to mapped slots are
 * queued once per slot and sent from a zero-delay timer while connected, with at most
 * kMaxUnconfirmed publications awaiting delivery; unconfirmed ones go back into the queue when the
 * connection is lost, fails or is stopped. Messages on subscribed topics are decoded and written
 * to their slot, and the bridge drops the echoes of its own publications. Every settings or
 * password change stops the connection, rebuilds the routes and opens it again, and progress and
 * problems go to the message log.
 */
#include "mqtt/MqttBridge.h"

#include <QTimer>
#include <algorithm>

#include "dispatch/AutomationError.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mqtt/MqttPayload.h"
#include "mqtt/MqttSettingsFile.h"
#include "mqtt/MqttTopics.h"
#include "project/MessageLog.h"

namespace tarvix {

namespace {

constexpr int kWarningStyle = 48;

constexpr int kConnectingText = 28010;
constexpr int kConnectedText = 28011;
constexpr int kLostText = 28012;
constexpr int kNoConnectionText = 28013;
constexpr int kLoginRefusedText = 28014;
constexpr int kTlsFailureText = 28015;
constexpr int kReconnectedText = 28016;
constexpr int kDisconnectedText = 28017;
constexpr int kRefusedMessageText = 28018;
constexpr int kUnusableText = 28019;
constexpr int kNoTextFormText = 28025;
constexpr int kProtocolText = 28027;
constexpr int kFellBackText = 28028;

constexpr int kStatusConnectingText = 28041;
constexpr int kStatusConnectedText = 28042;
constexpr int kStatusWaitingText = 28043;

// Retained payload published to the status topic on each connect; the same topic is handed to the
// connection as its will topic.
const QByteArray kOnline = QByteArrayLiteral("online");

}  // namespace

MqttBridge::MqttBridge(std::shared_ptr<engine::VarsStore> store, MessageLog& log, MqttPasswords passwords,
                       QObject* parent)
    : QObject(parent), store_(std::move(store)), log_(log), passwords_(std::move(passwords)) {
  // Each per-slot table gets count+1 entries so slots 1..count index it directly; entry 0 is
  // unused, because buildRoutes starts at 1. In outgoing_, -1 marks a slot with no publishing
  // mapping.
  const auto slotCount = std::size_t(store_->count()) + 1;
  outgoing_.assign(slotCount, -1);
  queued_.assign(slotCount, 0);
  unsendable_.assign(slotCount, 0);
  connect(store_.get(), &engine::VarsStore::valueWritten, this, &MqttBridge::valueWritten);
  connect(&connection_, &MqttConnection::connected, this, &MqttBridge::connected);
  connect(&connection_, &MqttConnection::messageArrived, this, &MqttBridge::messageArrived);
  connect(&connection_, &MqttConnection::delivered, this, &MqttBridge::delivered);
  connect(&connection_, &MqttConnection::lost, this, &MqttBridge::lost);
  connect(&connection_, &MqttConnection::failed, this, &MqttBridge::failed);
  connect(&connection_, &MqttConnection::stateChanged, this, &MqttBridge::statusChanged);
  connect(&connection_, &MqttConnection::fellBack, this, &MqttBridge::fellBack);
}

MqttBridge::~MqttBridge() { connection_.close(); }

QStringList MqttBridge::setSettings(const MqttSettings& settings) {
  // changed is computed before take overwrites settings_; settingsChanged is emitted only for a
  // real difference, but the connection restarts either way.
  const bool changed = !(settings == settings_);
  const QStringList problems = take(settings);
  if (changed) emit settingsChanged();
  return problems;
}

QStringList MqttBridge::take(const MqttSettings& settings) {
  stop();
  settings_ = settings;
  const QStringList problems = settings_.problems(slotCount());
  // Problems are logged only while the bridge is enabled, but they are returned in every case.
  if (settings_.enabled && !problems.isEmpty()) log_.WriteLine(LFormat(kUnusableText, problems.join(QStringLiteral("; "))), kWarningStyle);
  start();
  return problems;
}

bool MqttBridge::setPassword(const QString& password) {
  // If the password cannot be stored, the connection is left as it is; otherwise it restarts so
  // the new password is used.
  if (!passwords_.setPassword(settings_.user, settings_.host, settings_.port, password)) return false;
  stop();
  start();
  return true;
}

void MqttBridge::stop() {
  // With the connection off there is nothing to close or requeue, so no disconnection line is
  // logged.
  if (connection_.state() == MqttConnection::State::Off) return;
  connection_.close();
  log_.WriteLine(LFormat(kDisconnectedText, where()));
  requeueUnconfirmed();
  echoes_.clear();
}

void MqttBridge::start() {
  buildRoutes();
  // Cleared so the first connect after each start logs the connected and protocol lines instead of
  // the reconnected line.
  everConnected_ = false;
  // Disabled or invalid settings leave the connection off; statusChanged is still emitted because
  // the connection itself will signal no state change.
  if (!settings_.enabled || !settings_.problems(slotCount()).isEmpty()) {
    emit statusChanged();
    return;
  }
  MqttEndpoint endpoint;
  endpoint.host = settings_.host.trimmed();
  endpoint.port = settings_.port;
  endpoint.clientId = settings_.effectiveClientId();
  endpoint.user = settings_.user;
  endpoint.password = passwords_.password(settings_.user, endpoint.host, settings_.port);
  endpoint.tls = settings_.tls;
  endpoint.caFile = settings_.caFile;
  endpoint.certFile = settings_.certFile;
  endpoint.keyFile = settings_.keyFile;
  endpoint.keepAlive = settings_.keepAlive;
  endpoint.protocol = settings_.protocol;
  endpoint.willTopic = settings_.statusTopic.isEmpty() ? QString() : settings_.resolvedStatusTopic();
  log_.WriteLine(LFormat(kConnectingText, where()));
  connection_.open(endpoint);
}

// A slot's outgoing route goes to the first mapping that publishes it, and later publishing
// mappings over that slot are ignored. Each subscribing mapping adds topic to (mapping, slot), and
// a later mapping with the same topic replaces it. Ranges are clipped to 1..count; for example,
// first 0 and last 500 with count 100 cover slots 1..100.
void MqttBridge::buildRoutes() {
  incoming_.clear();
  std::fill(outgoing_.begin(), outgoing_.end(), -1);
  const QString client = settings_.effectiveClientId();
  const int count = store_->count();
  for (int i = 0; i < settings_.mappings.size(); ++i) {
    const MqttMapping& m = settings_.mappings[i];
    for (int slot = std::max(m.first, 1); slot <= std::min(m.last, count); ++slot) {
      if (m.publishes() && outgoing_[std::size_t(slot)] < 0) outgoing_[std::size_t(slot)] = i;
      if (m.subscribes()) incoming_.insert(m.topicOf(slot, client).toUtf8(), {i, slot});
    }
  }
  // Queued slots that no longer publish leave the queue.
  std::erase_if(queue_, [this](int slot) {
    if (outgoing_[std::size_t(slot)] >= 0) return false;
    queued_[std::size_t(slot)] = 0;
    return true;
  });
}

void MqttBridge::valueWritten(int slot) {
  // Writes made by messageArrived and writes to slots with no publishing mapping are not sent.
  if (applyingIncoming_ || outgoing_[std::size_t(slot)] < 0) return;
  enqueue(slot);
  scheduleSend();
}

void MqttBridge::enqueue(int slot) {
  // A slot is queued at most once, so several writes before a send collapse into one message
  // carrying the value read at send time.
  if (queued_[std::size_t(slot)]) return;
  queued_[std::size_t(slot)] = 1;
  queue_.push_back(slot);
}

void MqttBridge::scheduleSend() {
  // Nothing is scheduled while not connected; connected() calls scheduleSend to flush what built
  // up.
  if (sendScheduled_ || connection_.state() != MqttConnection::State::Connected) return;
  sendScheduled_ = true;
  QTimer::singleShot(0, this, &MqttBridge::sendQueued);
}

void MqttBridge::sendQueued() {
  sendScheduled_ = false;
  const QString client = settings_.effectiveClientId();
  // The loop stops when the queue is empty, when the unconfirmed window is full (delivered resumes
  // it), or when the connection leaves the Connected state.
  while (!queue_.empty() && unconfirmed_.size() < kMaxUnconfirmed &&
         connection_.state() == MqttConnection::State::Connected) {
    const int slot = queue_.front();
    const int mapping = outgoing_[std::size_t(slot)];
    const MqttMapping& m = settings_.mappings[mapping];
    QByteArray payload;
    try {
      payload = MqttPayload::encode(store_->value(slot), m.form);
      unsendable_[std::size_t(slot)] = 0;
    } catch (const AutomationError&) {
      if (!unsendable_[std::size_t(slot)]) log_.WriteLine(LFormat(kNoTextFormText, slot), kWarningStyle);
      unsendable_[std::size_t(slot)] = 1;
      queue_.pop_front();
      queued_[std::size_t(slot)] = 0;
      continue;
    }
    const QByteArray topic = m.topicOf(slot, client).toUtf8();
    const int id = connection_.publish(topic, payload, m.qos, m.retain);
    // A refused publish leaves the slot at the front of the queue for the next sendQueued.
    if (id < 0) break;
    expectEcho(topic, payload);
    queue_.pop_front();
    queued_[std::size_t(slot)] = 0;
    // Keyed by message id, so delivered and requeueUnconfirmed can find the slot.
    unconfirmed_.insert(id, slot);
  }
}

void MqttBridge::connected() {
  const int waiting = int(queue_.size());
  log_.WriteLine(everConnected_ ? LFormat(kReconnectedText, where(), waiting) : LFormat(kConnectedText, where()));
  if (!everConnected_) log_.WriteLine(LFormat(kProtocolText, where(), protocolName(connection_.protocol())));
  everConnected_ = true;
  if (!settings_.statusTopic.isEmpty()) connection_.publish(settings_.resolvedStatusTopic().toUtf8(), kOnline, 1, true);
  QStringList topics;
  topics.reserve(incoming_.size());
  for (auto it = incoming_.cbegin(); it != incoming_.cend(); ++it) topics.append(QString::fromUtf8(it.key()));
  // Sorting gives the subscription list a stable order, since the hash's order is not fixed.
  std::sort(topics.begin(), topics.end());
  connection_.subscribe(topics, 1);
  scheduleSend();
}

void MqttBridge::messageArrived(const QByteArray& topic, const QByteArray& payload) {
  const auto route = incoming_.constFind(topic);
  // A message on a topic with no route, or one that matches an expected echo, changes nothing.
  if (route == incoming_.cend() || takeEcho(topic, payload)) return;
  const MqttMapping& m = settings_.mappings[route->mapping];
  const MqttPayload::Decoded decoded = MqttPayload::decode(payload, m.form, store_->value(route->slot));
  if (!decoded.value) {
    log_.WriteLine(LFormat(kRefusedMessageText, QString::fromUtf8(topic), route->slot, MqttPayload::refusalText(decoded)), kWarningStyle);
    return;
  }
  // The flag makes valueWritten skip this write, so an incoming value is not published back.
  applyingIncoming_ = true;
  store_->setValue(route->slot, *decoded.value);
  applyingIncoming_ = false;
}

void MqttBridge::expectEcho(const QByteArray& topic, const QByteArray& payload) {
  // Only needed when the connection hears the client's own messages and the topic is also
  // subscribed. For each topic it keeps the last payload and the number of earlier publications
  // not yet heard back.
  if (!connection_.hearsOwnMessages() || !incoming_.contains(topic)) return;
  const auto echo = echoes_.find(topic);
  if (echo == echoes_.end()) {
    echoes_.insert(topic, {payload, 0});
    return;
  }
  ++echo->earlier;
  echo->last = payload;
}

// For example, publishing A then B on one topic stores last=B, earlier=1. Hearing A matches
// nothing, but earlier is above 0, so it drops to 0 and A is dropped. Hearing B then matches last
// with earlier 0, which erases the entry.
bool MqttBridge::takeEcho(const QByteArray& topic, const QByteArray& payload) {
  const auto echo = echoes_.find(topic);
  if (echo == echoes_.end()) return false;
  if (echo->last == payload) {
    // The latest, or an earlier one with the same payload.
    if (echo->earlier > 0)
      --echo->earlier;
    else
      echoes_.erase(echo);
    return true;
  }
  if (echo->earlier == 0) return false;  // another client's change
  // An earlier publication of this bridge, or a value the broker had
  // before the latest one, which replaces it anyway.
  --echo->earlier;
  return true;
}

void MqttBridge::delivered(int messageId) {
  // remove returns 0 or 1, so the delivery of an id that is not awaited adds nothing; sending
  // resumes because the window may have been full.
  confirmed_ += unconfirmed_.remove(messageId);
  if (!queue_.empty()) scheduleSend();
}

void MqttBridge::requeueUnconfirmed() {
  // Only slots that still have a publishing mapping go back; they are re-sent with their value at
  // send time.
  for (const int slot : unconfirmed_) {
    if (outgoing_[std::size_t(slot)] >= 0) enqueue(slot);
  }
  unconfirmed_.clear();
}

void MqttBridge::lost(const QString& reason, int retrySeconds) {
  requeueUnconfirmed();
  echoes_.clear();
  log_.WriteLine(LFormat(kLostText, where(), reason, retrySeconds), kWarningStyle);
}

void MqttBridge::failed(MqttConnection::Failure kind, const QString& reason, int retrySeconds) {
  requeueUnconfirmed();
  const int text = kind == MqttConnection::Failure::Refused ? kLoginRefusedText
                   : kind == MqttConnection::Failure::Tls   ? kTlsFailureText
                                                             : kNoConnectionText;
  log_.WriteLine(LFormat(text, where(), reason, retrySeconds), kWarningStyle);
}

void MqttBridge::fellBack() { log_.WriteLine(LFormat(kFellBackText, where())); }

int MqttBridge::slotCount() const { return store_->count(); }

// Host and port joined by a colon, for example host h with port 1883 gives h:1883.
QString MqttBridge::where() const { return settings_.host.trimmed() + u':' + QString::number(settings_.port); }

QString MqttBridge::statusText() const {
  switch (connection_.state()) {
    case MqttConnection::State::Off: return {};
    case MqttConnection::State::Connecting: return LFormat(kStatusConnectingText, where());
    case MqttConnection::State::Connected: return LFormat(kStatusConnectedText, where());
    case MqttConnection::State::Waiting: return LFormat(kStatusWaitingText, where(), connection_.waitSeconds());
  }
  return {};
}

bool MqttBridge::publish(const QString& topic, const QByteArray& payload, int qos, bool retain) {
  // Only topics that pass isPublishTopic and qos 0 or 1 are accepted; a refused publish returns
  // false and is not queued for retry.
  if (!isPublishTopic(topic) || (qos != 0 && qos != 1)) return false;
  const QByteArray bytes = topic.toUtf8();
  if (connection_.publish(bytes, payload, qos, retain) < 0) return false;
  expectEcho(bytes, payload);
  return true;
}

// Both read and reset apply settings through take, so they restart the connection without emitting
// settingsChanged.
void MqttBridge::read(const ProjectFileReader& reader) { take(readMqttSettings(reader)); }

void MqttBridge::write(ProjectFileWriter& writer) const { writeMqttSettings(writer, settings_); }

void MqttBridge::reset() { take(MqttSettings()); }

}  // namespace tarvix
