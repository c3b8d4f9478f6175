/*
 * Lets bus clients read and change the MQTT bridge's settings and topic mappings. Every change
 * copies the bridge's current settings, edits the copy and hands it to change, which applies it
 * only after any validation passes, so a rejected value leaves the bridge as it was. Setting names
 * may arrive in any case and are lowercased before the lookup helpers, which therefore compare
 * against lowercase names only. Values travel as text and are parsed by readNumber, readBoolean or
 * the name-to-enum functions.
 */
#include "automation/bus/MqttBusObject.h"

#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "lang/modLocale.h"

namespace tarvix::bus {

namespace {

constexpr int kBadValueText = 28090;
constexpr int kUnknownSettingText = 28091;
constexpr int kPasswordNotStoredText = 28087;

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Accepts True or False in any letter case, or exactly "1" or "0"; "yes" or " 1" is not read as a
// boolean.
std::optional<bool> readBoolean(const QString& text) {
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0")) return false;
  return std::nullopt;
}

// Surrounding blanks are removed first, so " 1883 " reads as 1883; an empty or non-numeric text
// gives nothing.
std::optional<int> readNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

[[noreturn]] void badValue(const QString& name, const QString& text) {
  raiseError(int(ErrorNumber::InvalidProcedureCall), LFormat(kBadValueText, text, name));
}

// The text settings by name; the others are handled where they are read.
QString* textSetting(MqttSettings& s, const QString& name) {
  if (name == QLatin1String("host")) return &s.host;
  if (name == QLatin1String("clientid")) return &s.clientId;
  if (name == QLatin1String("user")) return &s.user;
  if (name == QLatin1String("cafile")) return &s.caFile;
  if (name == QLatin1String("certfile")) return &s.certFile;
  if (name == QLatin1String("keyfile")) return &s.keyFile;
  if (name == QLatin1String("statustopic")) return &s.statusTopic;
  return nullptr;
}

int* numberSetting(MqttSettings& s, const QString& name) {
  if (name == QLatin1String("port")) return &s.port;
  if (name == QLatin1String("keepalive")) return &s.keepAlive;
  return nullptr;
}

bool* booleanSetting(MqttSettings& s, const QString& name) {
  if (name == QLatin1String("enabled")) return &s.enabled;
  if (name == QLatin1String("tls")) return &s.tls;
  return nullptr;
}

}  // namespace

const MemberTable<MqttBusObject>& MqttBusObject::table() {
  // Setting takes exactly one argument, the setting name, for both get and let, so it is not
  // published as a D-Bus property. AddMapping takes 3 to 7 arguments, the last four optional.
  static const auto t = MemberTable<MqttBusObject>(u"Mqtt")
                            .get(u"State", &MqttBusObject::state)
                            .get(u"Status", &MqttBusObject::status)
                            .get(u"Setting", &MqttBusObject::setting, 1, 1)
                            .let(u"Setting", &MqttBusObject::setSetting, 1, 1)
                            .get(u"Mappings", &MqttBusObject::mappings)
                            .method(u"AddMapping", &MqttBusObject::addMapping, 3, 7)
                            .method(u"RemoveMapping", &MqttBusObject::removeMapping, 1, 1)
                            .method(u"SetPassword", &MqttBusObject::setPassword, 1, 1);
  return t;
}

MqttBridge& MqttBusObject::bridge() const {
  if (!bridge_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *bridge_;
}

void MqttBusObject::change(const MqttSettings& settings) {
  // Settings are checked against the bridge's slot count only when enabled, so a disabled bridge
  // may hold settings that would not pass. All problems are joined with "; " into one error.
  if (settings.enabled) {
    const QStringList problems = settings.problems(bridge().slotCount());
    if (!problems.isEmpty()) raiseError(int(ErrorNumber::InvalidProcedureCall), problems.join(QStringLiteral("; ")));
  }
  bridge().setSettings(settings);
}

Variant MqttBusObject::state(Call&) {
  switch (bridge().state()) {
    case MqttConnection::State::Off: return Variant(QStringLiteral("off"));
    case MqttConnection::State::Connecting: return Variant(QStringLiteral("connecting"));
    case MqttConnection::State::Connected: return Variant(QStringLiteral("connected"));
    case MqttConnection::State::Waiting: return Variant(QStringLiteral("waiting"));
  }
  // This is reached only for a state outside the four named ones, and the result is then a default
  // Variant.
  return {};
}

Variant MqttBusObject::status(Call&) {
  const QString text = bridge().statusText();
  // An empty status text is replaced by a fixed localized text.
  return Variant(text.isEmpty() ? LStr(28040) : text);
}

Variant MqttBusObject::setting(Call& call) {
  MqttSettings s = bridge().settings();
  const QString name = call.arg(0).toString().toLower();
  if (const QString* text = textSetting(s, name)) return Variant(*text);
  if (const int* number = numberSetting(s, name)) return Variant(std::int32_t(*number));
  // Booleans are answered as the texts True and False, forms that setSetting also accepts.
  if (const bool* flag = booleanSetting(s, name)) return Variant(booleanText(*flag));
  if (name == QLatin1String("protocol")) return Variant(protocolName(s.protocol));
  raiseError(int(ErrorNumber::InvalidProcedureCall), LFormat(kUnknownSettingText, name));
}

Variant MqttBusObject::setSetting(Call& call) {
  MqttSettings s = bridge().settings();
  const QString name = call.arg(0).toString().toLower();
  // The value is taken as text whatever its type, then parsed according to the setting's kind.
  const QString text = call.value().toString();
  if (QString* target = textSetting(s, name)) {
    *target = text;
  } else if (int* number = numberSetting(s, name)) {
    const std::optional<int> value = readNumber(text);
    if (!value) badValue(name, text);
    *number = *value;
  } else if (bool* flag = booleanSetting(s, name)) {
    const std::optional<bool> value = readBoolean(text);
    if (!value) badValue(name, text);
    *flag = *value;
  } else if (name == QLatin1String("protocol")) {
    if (!protocolFromName(text, s.protocol)) badValue(name, text);
  } else {
    raiseError(int(ErrorNumber::InvalidProcedureCall), LFormat(kUnknownSettingText, name));
  }
  change(s);
  return {};
}

Variant MqttBusObject::mappings(Call&) {
  std::vector<Variant> rows;
  for (const MqttMapping& m : bridge().settings().mappings) {
    // Fields are tab-separated in the order AddMapping takes its arguments: first, last, topic,
    // direction, qos, retain and payload form.
    rows.emplace_back(QStringList{QString::number(m.first), QString::number(m.last), m.topic, directionName(m.direction),
                                  QString::number(m.qos), booleanText(m.retain), payloadFormName(m.form)}
                          .join(u'\t'));
  }
  return makeArray(std::move(rows));
}

Variant MqttBusObject::addMapping(Call& call) {
  MqttMapping m;
  m.first = call.arg(0).toLong();
  m.last = call.arg(1).toLong();
  m.topic = call.arg(2).toString();
  // Optional arguments that are left out keep the MqttMapping defaults.
  if (call.has(3) && !directionFromName(call.arg(3).toString(), m.direction)) badValue(QStringLiteral("direction"), call.arg(3).toString());
  if (call.has(4)) m.qos = call.arg(4).toLong();
  if (call.has(5)) {
    const std::optional<bool> retain = readBoolean(call.arg(5).toString());
    if (!retain) badValue(QStringLiteral("retain"), call.arg(5).toString());
    m.retain = *retain;
  }
  if (call.has(6) && !payloadFormFromName(call.arg(6).toString(), m.form)) badValue(QStringLiteral("payload"), call.arg(6).toString());
  MqttSettings s = bridge().settings();
  s.mappings.append(m);
  // This check runs even when the bridge is disabled, so a bad mapping is never stored; change
  // checks again only when enabled.
  const QStringList problems = s.problems(bridge().slotCount());
  if (!problems.isEmpty()) raiseError(int(ErrorNumber::InvalidProcedureCall), problems.join(QStringLiteral("; ")));
  change(s);
  return {};
}

Variant MqttBusObject::removeMapping(Call& call) {
  MqttSettings s = bridge().settings();
  const int index = call.arg(0).toLong();
  // The index is 1-based, as listed by Mappings: 1 removes the first row, and 0 or a value above
  // the count is out of range.
  if (index < 1 || index > s.mappings.size()) raiseError(ErrorNumber::SubscriptOutOfRange);
  s.mappings.removeAt(index - 1);
  change(s);
  return {};
}

Variant MqttBusObject::setPassword(Call& call) {
  // On failure, the error text includes the path of the bridge's password file.
  if (!bridge().setPassword(call.arg(0).toString()))
    raiseError(int(ErrorNumber::InvalidProcedureCall), LFormat(kPasswordNotStoredText, bridge().passwords().filePath()));
  return {};
}

}  // namespace tarvix::bus
