/*
 * Turns Vars values into MQTT payloads and back in three forms: the engine's "code,text" form, the
 * bare value text, or a JSON object holding a type code and a value. Every form builds or rebuilds
 * the "code,text" string and goes through the engine's converter, so a payload decodes only when
 * that converter accepts it. A decode that fails returns the reason for the refusal instead of a
 * value.
 */
#include "mqtt/MqttPayload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringDecoder>
#include <cmath>

#include "dispatch/AutomationError.h"
#include "engine/converter/ValueText.h"

namespace tarvix {

namespace {

// The value text: everything after the type code's comma.
QString valuePart(const QString& typeAndText) {
  const qsizetype comma = typeAndText.indexOf(u',');
  // Example: "3,42" gives "42"; text with no comma gives an empty string.
  return comma < 0 ? QString() : typeAndText.mid(comma + 1);
}

QJsonValue jsonValueOf(const Variant& value, const QString& text) {
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: return QJsonValue(QJsonValue::Null);
    case VarType::Boolean: return value.rawBool();
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    // Integer types take their number from the value text, so the JSON number matches what the
    // text form carries.
    case VarType::Error: return qint64(text.toLongLong());
    case VarType::Single:
    case VarType::Double: {
      const double number = value.type() == VarType::Single ? double(value.rawSingle()) : value.rawDouble();
      // A float's shortest text reads back as the same float; the double
      // nearest to it does too.
      if (std::isfinite(number)) return text.toDouble();
      // JSON has no number for infinities or NaN, so those stay as their value text.
      return text;
    }
    default: return text;
  }
}

std::optional<QString> jsonValueText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null: return QString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // Whole numbers below that magnitude are written without a fraction: 3.0 becomes "3", and
      // 0.1 stays "0.1".
      if (number == std::trunc(number) && std::fabs(number) < 9.0e15) return QString::number(qint64(number));
      return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    // Arrays, objects and missing values have no text, which refuses the payload.
    default: return std::nullopt;
  }
}

// The type code a bare payload is read as.
int bareCode(const Variant& slotValue, const QString& text) {
  const std::uint16_t code = slotValue.vartype();
  // A slot whose type code is neither 0 nor 1 decides the type; otherwise the text does. Example:
  // "42" is Long, "3000000000" fails toInt and so is Double, "true" is Boolean and "abc" is
  // String.
  if (code != 0 && code != 1) return code;
  bool whole = false;
  text.trimmed().toInt(&whole);
  if (whole) return int(VarType::Long);
  bool number = false;
  text.trimmed().toDouble(&number);
  if (number) return int(VarType::Double);
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    return int(VarType::Boolean);
  return int(VarType::String);
}

std::optional<Variant> read(const QString& typeAndText) {
  try {
    // The converter throws on text it cannot read, which becomes an empty result here.
    return engine::textToValue(typeAndText);
  } catch (const AutomationError&) {
    return std::nullopt;
  }
}

MqttPayload::Decoded refused(MqttPayload::Refusal reason, int type = 0) { return {std::nullopt, reason, type}; }

}  // namespace

QByteArray MqttPayload::encode(const Variant& value, MqttPayloadForm form) {
  const QString typeAndText = engine::valueToText(value);
  switch (form) {
    case MqttPayloadForm::TypeText: return typeAndText.toUtf8();
    case MqttPayloadForm::Bare: return valuePart(typeAndText).toUtf8();
    case MqttPayloadForm::Json: {
      QJsonObject object;
      // deref is taken on both the type code and the value, so the JSON holds the value's own type
      // and text.
      object.insert(QStringLiteral("type"), int(value.deref().vartype()));
      object.insert(QStringLiteral("value"), jsonValueOf(value.deref(), valuePart(typeAndText)));
      return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
  }
  return {};
}

MqttPayload::Decoded MqttPayload::decode(const QByteArray& payload, MqttPayloadForm form, const Variant& slotValue) {
  // The size is checked before any decoding, so an oversized payload costs nothing more.
  if (payload.size() > kMaxPayloadBytes) return refused(Refusal::TooLarge);
  // A stateless decoder reports invalid bytes through hasError instead of passing them on.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(payload);
  if (utf8.hasError()) return refused(Refusal::NotUtf8);

  switch (form) {
    case MqttPayloadForm::TypeText: {
      if (auto value = read(text)) return {std::move(value)};
      return refused(Refusal::NotTypeText);
    }
    case MqttPayloadForm::Json: {
      QJsonParseError error{};
      const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
      const QJsonObject object = document.object();
      const QJsonValue type = object.value(QStringLiteral("type"));
      const std::optional<QString> valueText = jsonValueText(object.value(QStringLiteral("value")));
      // The type must be a whole number from 0 to 65535; a string or a fraction fails here even
      // when the JSON itself parses.
      const bool typed = type.isDouble() && type.toDouble() == std::trunc(type.toDouble()) && type.toDouble() >= 0 &&
                         type.toDouble() < 65536;
      if (error.error != QJsonParseError::NoError || !document.isObject() || !typed || !valueText)
        return refused(Refusal::NotJson);
      if (auto value = read(QString::number(type.toInt()) + u',' + *valueText)) return {std::move(value)};
      return refused(Refusal::NotJson);
    }
    case MqttPayloadForm::Bare: {
      const int code = bareCode(slotValue.deref(), text);
      if (auto value = read(QString::number(code) + u',' + text)) return {std::move(value)};
      // The refusal carries the code the text was tried as, so the log can name the type it failed
      // to become.
      return refused(Refusal::NotSlotType, code);
    }
  }
  return refused(Refusal::NotTypeText);
}

}  // namespace tarvix
