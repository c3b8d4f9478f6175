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

}  // namespace

QString MqttMapping::topicOf(int slot, const QString& clientId) const {
  return QString(topic).replace(QLatin1String("{client}"), clientId).replace(QLatin1String("{n}"), QString::number(slot));
}

QString MqttSettings::resolvedStatusTopic() const {
  return QString(statusTopic).replace(QLatin1String("{client}"), effectiveClientId());
}

QString MqttSettings::effectiveClientId() const {
  return clientId.isEmpty() ? QStringLiteral("tarvix-") + QHostInfo::localHostName() : clientId;
}

QStringList MqttSettings::problems(int slotCount) const {
  QStringList found;
  if (host.trimmed().isEmpty()) found << LStr(kNoHostText);
  if (port < 1 || port > 65535) found << LStr(kBadPortText);
  if (keepAlive < kMinKeepAlive || keepAlive > kMaxKeepAlive) found << LStr(kBadKeepAliveText);
  if (tls && caFile.isEmpty()) found << LStr(kNoCaFileText);
  if (!statusTopic.isEmpty() && !isPublishTopic(resolvedStatusTopic())) found << LStr(kBadStatusTopicText);
  for (int i = 0; i < mappings.size(); ++i) {
    const MqttMapping& m = mappings[i];
    const QString number = QString::number(i + 1);
    if (m.first < 1 || m.last < m.first || m.last > slotCount)
      found << LFormat(kBadRangeText, number, QString::number(slotCount));
    if (m.last > m.first && !m.topic.contains(QLatin1String("{n}"))) found << LFormat(kRangeNeedsNumberText, number);
    if (!isPublishTopic(m.topicOf(m.first, effectiveClientId()))) found << LFormat(kBadTopicText, number);
    if (m.qos != 0 && m.qos != 1) found << LFormat(kBadQosText, number);
  }
  return found;
}

QString directionName(MqttDirection direction) {
  for (const auto& entry : kDirections)
    if (entry.direction == direction) return QString::fromLatin1(entry.name);
  return {};
}

bool directionFromName(const QString& name, MqttDirection& direction) {
  for (const auto& entry : kDirections) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      direction = entry.direction;
      return true;
    }
  }
  return false;
}

QString payloadFormName(MqttPayloadForm form) {
  for (const auto& entry : kForms)
    if (entry.form == form) return QString::fromLatin1(entry.name);
  return {};
}

bool payloadFormFromName(const QString& name, MqttPayloadForm& form) {
  for (const auto& entry : kForms) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      form = entry.form;
      return true;
    }
  }
  return false;
}

}  // namespace tarvix
