/*
 * Reads and writes the bridge's settings as key-value pairs, in the project file's Mqtt section
 * plus one numbered section per mapping. SectionReader wraps one section and falls back to a
 * supplied default whenever a key's text does not parse. Reading therefore starts from
 * default-built settings and overlays whatever it can read. Writing puts every field under the
 * same key that reading looks for, and skips settings that equal the defaults.
 */
#include "mqtt/MqttSettingsFile.h"

#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"

namespace tarvix {

namespace {

const QString kSection = QStringLiteral("Mqtt");
const QString kMapPrefix = QStringLiteral("MqttMap");

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

class SectionReader {
 public:
  SectionReader(const ProjectFileReader& reader, QString section) : reader_(reader), section_(std::move(section)) {}

  // fallback is passed on to the project reader for a key it does not find.
  QString text(const char* key, const QString& fallback) const {
    return reader_.partValue(section_, QString::fromLatin1(key), fallback);
  }
  int number(const char* key, int fallback) const {
    bool ok = false;
    // Empty text, or text that is not an integer, keeps the fallback. Surrounding spaces are
    // ignored, so " 8883 " reads as 8883.
    const int value = text(key, {}).trimmed().toInt(&ok);
    return ok ? value : fallback;
  }
  bool boolean(const char* key, bool fallback) const {
    // Only True or False count, in any case; "yes" or "1" keep the fallback.
    const QString value = text(key, {}).trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return fallback;
  }

 private:
  const ProjectFileReader& reader_;
  QString section_;
};

MqttMapping readMapping(const SectionReader& in) {
  MqttMapping m;
  m.first = in.number("First", m.first);
  // Last defaults to the First just read, so a section holding only First = 5 gives the one-slot
  // range 5..5.
  m.last = in.number("Last", m.first);
  m.topic = in.text("Topic", QString::fromLatin1(MqttSettings::kDefaultTopic));
  // An unknown or absent name leaves the default direction Both; the payload form below likewise
  // stays TypeText.
  directionFromName(in.text("Direction", {}), m.direction);
  m.qos = in.number("Qos", m.qos);
  m.retain = in.boolean("Retain", m.retain);
  payloadFormFromName(in.text("Payload", {}), m.form);
  return m;
}

}  // namespace

MqttSettings readMqttSettings(const ProjectFileReader& reader) {
  MqttSettings s;
  const SectionReader in(reader, kSection);
  s.enabled = in.boolean("Enabled", s.enabled);
  s.host = in.text("Host", s.host);
  s.port = in.number("Port", s.port);
  s.clientId = in.text("ClientId", s.clientId);
  s.user = in.text("User", s.user);
  s.tls = in.boolean("Tls", s.tls);
  s.caFile = in.text("CaFile", s.caFile);
  s.certFile = in.text("CertFile", s.certFile);
  s.keyFile = in.text("KeyFile", s.keyFile);
  s.keepAlive = in.number("KeepAlive", s.keepAlive);
  // An unknown protocol name keeps Automatic.
  protocolFromName(in.text("Protocol", {}), s.protocol);
  s.statusTopic = in.text("StatusTopic", s.statusTopic);
  // Mappings are appended in the order the reader lists the MqttMap sections.
  for (const QString& section : reader.recordSections(kMapPrefix)) s.mappings.append(readMapping(SectionReader(reader, section)));
  return s;
}

void writeMqttSettings(ProjectFileWriter& writer, const MqttSettings& s) {
  // Settings equal to the defaults write nothing, so a project that never used the bridge gets no
  // Mqtt section.
  if (s == MqttSettings()) return;
  const auto put = [&writer](const QString& section, const char* key, const QString& value) {
    writer.writePartValue(section, QString::fromLatin1(key), value);
  };
  put(kSection, "Enabled", booleanText(s.enabled));
  put(kSection, "Host", s.host);
  put(kSection, "Port", QString::number(s.port));
  put(kSection, "ClientId", s.clientId);
  put(kSection, "User", s.user);
  put(kSection, "Tls", booleanText(s.tls));
  put(kSection, "CaFile", s.caFile);
  put(kSection, "CertFile", s.certFile);
  put(kSection, "KeyFile", s.keyFile);
  put(kSection, "KeepAlive", QString::number(s.keepAlive));
  put(kSection, "Protocol", protocolName(s.protocol));
  put(kSection, "StatusTopic", s.statusTopic);
  for (int i = 0; i < s.mappings.size(); ++i) {
    const MqttMapping& m = s.mappings[i];
    // Sections are numbered from 1 in list order, e.g. MqttMap(1), MqttMap(2).
    const QString section = kMapPrefix + u'(' + QString::number(i + 1) + u')';
    put(section, "First", QString::number(m.first));
    put(section, "Last", QString::number(m.last));
    put(section, "Topic", m.topic);
    put(section, "Direction", directionName(m.direction));
    put(section, "Qos", QString::number(m.qos));
    put(section, "Retain", booleanText(m.retain));
    put(section, "Payload", payloadFormName(m.form));
  }
}

}  // namespace tarvix
