// tarvixctl mqtt: the MQTT bridge's state, settings and mappings.
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include "Commands.h"

namespace tarvixctl {

namespace {

// Serves as both the object path and the class name in every Mqtt bus call made here.
const QString kMqtt = QStringLiteral("Mqtt");
// The order here sets the order of the settings table and of the one-by-one Setting calls in
// mqttShow. It is also the list a wrong "mqtt set" prints. The password is not among them: it is
// set on its own and never read back.
const QStringList kSettingNames = {QStringLiteral("enabled"),  QStringLiteral("host"),     QStringLiteral("port"),
                                   QStringLiteral("clientid"), QStringLiteral("user"),     QStringLiteral("tls"),
                                   QStringLiteral("cafile"),   QStringLiteral("certfile"), QStringLiteral("keyfile"),
                                   QStringLiteral("keepalive"), QStringLiteral("protocol"), QStringLiteral("statustopic")};

}  // namespace

// "set NAME VALUE" needs exactly three words. "password" must stand alone. "map" hands the
// remaining words to mqttMap. Anything else, including a wrong word count, ends in a usage error.
int Commands::mqtt(const QStringList& words) {
  const QString sub = words.value(0);
  if (words.isEmpty()) return mqttShow();
  if (sub == QLatin1String("set")) {
    if (words.size() != 3) return usageError(QStringLiteral("mqtt set NAME VALUE, NAME one of: ") + kSettingNames.join(u' '));
    // Name and value go as strings unchanged, so whether the name or value is accepted is decided
    // by the bus call; a refusal ends in failed().
    if (!call(kMqtt, kMqtt, QStringLiteral("SetSetting"), {words.at(1), words.at(2)})) return failed();
    return Ok;
  }
  if (sub == QLatin1String("password") && words.size() == 1) {
    // From standard input, so that it shows in no process list.
    QTextStream in(stdin);
    // readLine leaves out the line ending, so only the first line of input, without its newline,
    // becomes the password.
    const QString password = in.readLine();
    if (!call(kMqtt, kMqtt, QStringLiteral("SetPassword"), {password})) return failed();
    return Ok;
  }
  if (sub == QLatin1String("map")) return mqttMap(words.mid(1));
  return usageError(QStringLiteral("unknown mqtt command: %1").arg(words.join(u' ')));
}

int Commands::mqttShow() {
  QVariant state, status, mappings;
  // Any call that fails stops before anything is printed, so the output is either complete or
  // absent.
  if (!call(kMqtt, kMqtt, QStringLiteral("State"), {}, &state) || !call(kMqtt, kMqtt, QStringLiteral("Status"), {}, &status) ||
      !call(kMqtt, kMqtt, QStringLiteral("Mappings"), {}, &mappings))
    return failed();
  QJsonObject settings;
  QList<QStringList> rows;
  for (const QString& name : kSettingNames) {
    QVariant value;
    if (!call(kMqtt, kMqtt, QStringLiteral("Setting"), {name}, &value)) return failed();
    settings.insert(name, value.toString());
    rows.append({name, value.toString()});
  }
  QJsonArray maps;
  QList<QStringList> mapRows;
  // Counts from 1 in the order Mappings returns, which is the N that "mqtt map remove" takes; the
  // third mapping is shown as 3.
  int number = 0;
  for (const QVariant& row : mappings.toList()) {
    // Each mapping comes as one tab-separated string; its fields fill the columns after NO.
    const QStringList fields = row.toString().split(u'\t');
    mapRows.append(QStringList{QString::number(++number)} + fields);
    maps.append(QJsonArray::fromStringList(fields));
  }
  // With --json the whole result is one object: the settings map names to strings, and the
  // mappings are arrays of fields without their numbers. The state is printed only here, not in
  // the text form.
  if (out_.json()) {
    out_.result({}, QJsonObject{{QStringLiteral("state"), state.toString()},
                                {QStringLiteral("status"), status.toString()},
                                {QStringLiteral("settings"), settings},
                                {QStringLiteral("mappings"), maps}});
    return Ok;
  }
  out_.result(status.toString(), {});
  out_.table({QStringLiteral("SETTING"), QStringLiteral("VALUE")}, rows);
  out_.table({QStringLiteral("NO."), QStringLiteral("FIRST"), QStringLiteral("LAST"), QStringLiteral("TOPIC"),
              QStringLiteral("DIRECTION"), QStringLiteral("QOS"), QStringLiteral("RETAIN"), QStringLiteral("PAYLOAD")},
             mapRows);
  return Ok;
}

int Commands::mqttMap(const QStringList& words) {
  const QString sub = words.value(0);
  // After "add FIRST LAST TOPIC" come up to four optional words: direction, QOS, retain and
  // payload, hence 4 to 8 words.
  if (sub == QLatin1String("add") && words.size() >= 4 && words.size() <= 8) {
    const std::optional<int> first = wholeNumber(words.at(1)), last = wholeNumber(words.at(2));
    // When both are bad, FIRST is the word reported.
    if (!first || !last) return usageError(notASlotNumber(first ? words.at(2) : words.at(1)));
    QVariantList arguments{*first, *last, words.at(3)};
    // Optional arguments are positional, so one can only be given with all before it. For example,
    // "add 1 4 t in 1" sends 1, 4, "t", "in", 1.
    if (words.size() > 4) arguments.append(words.at(4));
    if (words.size() > 5) {
      const std::optional<int> qos = wholeNumber(words.at(5));
      // Only "is a whole number" is checked here; any other limit on QOS is left to the bus call.
      if (!qos) return usageError(QStringLiteral("QOS is 0 or 1"));
      arguments.append(*qos);
    }
    // Retain and payload go as the strings typed, such as "True" or "json".
    for (int i = 6; i < words.size(); ++i) arguments.append(words.at(i));
    if (!call(kMqtt, kMqtt, QStringLiteral("AddMapping"), arguments)) return failed();
    return Ok;
  }
  if (sub == QLatin1String("remove") && words.size() == 2) {
    const std::optional<int> number = wholeNumber(words.at(1));
    if (!number) return usageError(QStringLiteral("mqtt map remove N: N is the mapping's number in tarvixctl mqtt"));
    if (!call(kMqtt, kMqtt, QStringLiteral("RemoveMapping"), {*number})) return failed();
    return Ok;
  }
  return usageError(QStringLiteral("mqtt map add FIRST LAST TOPIC [out|in|both [0|1 [True|False [text|json|bare]]]] "
                                   "or mqtt map remove N"));
}

}  // namespace tarvixctl
