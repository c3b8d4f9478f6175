/*
 * Checks bridge settings, fills the topic placeholders and converts the enumerations to and from
 * the names the project file uses. Three name tables pair each direction, payload form and
 * protocol with its name. Two templates search these tables: nameIn by value and valueIn by name,
 * ignoring case. problems collects, as localized texts, every reason the settings cannot be used,
 * and names each mapping by its 1-based position.
 */
#include "mqtt/MqttSettings.h"

#include <QHostInfo>

#include "lang/modLocale.h"
#include "mqtt/MqttTopics.h"

namespace tarvix {

namespace {

constexpr int kNoHostText = 28030;
constexpr int kBadPortText = 28031;
constexpr int kBadRangeText = 28032;
constexpr int kRangeNeedsNumberText = 28033;
constexpr int kBadTopicText = 28034;
constexpr int kBadKeepAliveText = 28035;
constexpr int kNoCaFileText = 28036;
constexpr int kBadQosText = 28037;
constexpr int kBadStatusTopicText = 28039;

// The same bounds the dialog's keep-alive spin box uses.
constexpr int kMinKeepAlive = 5;
constexpr int kMaxKeepAlive = 65535;

struct NamedDirection {
  const char* name;
  MqttDirection direction;
};
constexpr NamedDirection kDirections[] = {
    {"out", MqttDirection::Out}, {"in", MqttDirection::In}, {"both", MqttDirection::Both}};

struct NamedForm {
  const char* name;
  MqttPayloadForm form;
};
constexpr NamedForm kForms[] = {
    {"text", MqttPayloadForm::TypeText}, {"json", MqttPayloadForm::Json}, {"bare", MqttPayloadForm::Bare}};

struct NamedProtocol {
  const char* name;
  MqttProtocol protocol;
};
constexpr NamedProtocol kProtocols[] = {
    {"automatic", MqttProtocol::Automatic}, {"3.1.1", MqttProtocol::V311}, {"5", MqttProtocol::V5}};

// The name of a value in one of the tables above.
template <class Entry, class Value, std::size_t N>
QString nameIn(const Entry (&table)[N], Value Entry::*field, Value value) {
  for (const auto& entry : table)
    if (entry.*field == value) return QString::fromLatin1(entry.name);
  // An enumerator that is missing from the table gives an empty name.
  return {};
}

template <class Entry, class Value, std::size_t N>
bool valueIn(const Entry (&table)[N], Value Entry::*field, const QString& name, Value& value) {
  for (const auto& entry : table) {
    // Case is ignored, so "JSON" matches json. With no match, value is left as it was, which lets
    // callers keep a default.
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      value = entry.*field;
      return true;
    }
  }
  return false;
}

}  // namespace

QString MqttMapping::topicOf(int slot, const QString& clientId) const {
  // Example: pattern "tarvix/{client}/vars/{n}", slot 7 and client "box" give "tarvix/box/vars/7".
  return QString(topic).replace(QLatin1String("{client}"), clientId).replace(QLatin1String("{n}"), QString::number(slot));
}

QString MqttSettings::resolvedStatusTopic() const {
  return QString(statusTopic).replace(QLatin1String("{client}"), effectiveClientId());
}

QString MqttSettings::effectiveClientId() const {
  // With no client id set on a host named "lab", the id is "tarvix-lab", so it follows the machine
  // the project runs on.
  return clientId.isEmpty() ? QStringLiteral("tarvix-") + QHostInfo::localHostName() : clientId;
}

QStringList MqttSettings::problems(int slotCount) const {
  QStringList found;
  if (host.trimmed().isEmpty()) found << LStr(kNoHostText);
  if (port < 1 || port > 65535) found << LStr(kBadPortText);
  if (keepAlive < kMinKeepAlive || keepAlive > kMaxKeepAlive) found << LStr(kBadKeepAliveText);
  if (tls && caFile.isEmpty()) found << LStr(kNoCaFileText);
  // An empty status topic is not checked; a set one is checked only after {client} has been filled
  // in.
  if (!statusTopic.isEmpty() && !isPublishTopic(resolvedStatusTopic())) found << LStr(kBadStatusTopicText);
  for (int i = 0; i < mappings.size(); ++i) {
    const MqttMapping& m = mappings[i];
    const QString number = QString::number(i + 1);
    // Example: with slotCount 100, the ranges 5..3, 0..2 and 90..120 are all refused.
    if (m.first < 1 || m.last < m.first || m.last > slotCount)
      found << LFormat(kBadRangeText, number, QString::number(slotCount));
    // A range of more than one slot needs {n}; without it, every slot of the range would resolve
    // to the same topic.
    if (m.last > m.first && !m.topic.contains(QLatin1String("{n}"))) found << LFormat(kRangeNeedsNumberText, number);
    // The topic is checked as resolved for the first slot of the range, with the effective client
    // id.
    if (!isPublishTopic(m.topicOf(m.first, effectiveClientId()))) found << LFormat(kBadTopicText, number);
    if (m.qos != 0 && m.qos != 1) found << LFormat(kBadQosText, number);
  }
  return found;
}

QString directionName(MqttDirection direction) { return nameIn(kDirections, &NamedDirection::direction, direction); }

bool directionFromName(const QString& name, MqttDirection& direction) {
  return valueIn(kDirections, &NamedDirection::direction, name, direction);
}

QString payloadFormName(MqttPayloadForm form) { return nameIn(kForms, &NamedForm::form, form); }

bool payloadFormFromName(const QString& name, MqttPayloadForm& form) {
  return valueIn(kForms, &NamedForm::form, name, form);
}

QString protocolName(MqttProtocol protocol) { return nameIn(kProtocols, &NamedProtocol::protocol, protocol); }

bool protocolFromName(const QString& name, MqttProtocol& protocol) {
  // Only the protocol name is trimmed before the lookup.
  return valueIn(kProtocols, &NamedProtocol::protocol, name.trimmed(), protocol);
}

}  // namespace tarvix
