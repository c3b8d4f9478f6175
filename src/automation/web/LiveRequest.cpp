/*
 * Turns one text message from a page into a Request variant. The message is checked for size, must
 * be a JSON object, is dispatched on its "type" field, and has that type's fields validated. Each
 * failure becomes Refused with a reason, and LiveFeed uses that reason as the close reason.
 */
#include "automation/web/LiveRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace tarvix::web::live {

namespace {

// A JSON number that is a whole number in int range.
bool wholeNumber(const QJsonValue& value, int& out) {
  // 3.0 passes as 3; 3.5, NaN, infinity and 3e10 are all rejected. The bound also rejects
  // -2147483648.
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 2147483647.0) return false;
  out = static_cast<int>(number);
  return true;
}

}  // namespace

Request parse(const QByteArray& message, int slotCount) {
  // The size is checked before JSON parsing so an oversized message is never parsed.
  if (message.size() > kMaxMessageBytes) return Refused{QStringLiteral("message too long")};
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(message, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return Refused{QStringLiteral("not a JSON object")};
  const QJsonObject object = document.object();
  // A missing or non-string "type" reads as an empty string and ends at "unknown type".
  const QString type = object.value(QStringLiteral("type")).toString();
  if (type == QLatin1String("ping")) return Ping{};
  if (type == QLatin1String("sheet")) {
    const QJsonValue on = object.value(QStringLiteral("on"));
    if (!on.isBool()) return Refused{QStringLiteral("\"on\" must be true or false")};
    return WatchSheet{on.toBool()};
  }
  if (type == QLatin1String("vars")) {
    // Neither key gives the default 0..-1, which watches nothing. With only one key present, the
    // missing one is not a number, so the message is refused.
    if (!object.contains(QStringLiteral("from")) && !object.contains(QStringLiteral("to"))) return WatchVars{};
    WatchVars watch;
    if (!wholeNumber(object.value(QStringLiteral("from")), watch.from) ||
        !wholeNumber(object.value(QStringLiteral("to")), watch.to))
      return Refused{QStringLiteral("\"from\" and \"to\" must be slot numbers")};
    // With slotCount 100, from 5 to 120 is refused; with slotCount 0, every range is refused.
    if (watch.from < 1 || watch.to > slotCount || watch.from > watch.to)
      return Refused{QStringLiteral("slots must lie in 1..%1, from not above to").arg(slotCount)};
    // 1..500 counts 500 slots and passes, while 1..501 counts 501 and is refused.
    if (watch.to - watch.from + 1 > kMaxSlots) return Refused{QStringLiteral("at most %1 slots").arg(kMaxSlots)};
    return watch;
  }
  return Refused{QStringLiteral("unknown type")};
}

}  // namespace tarvix::web::live
