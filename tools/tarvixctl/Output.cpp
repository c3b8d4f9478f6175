/*
 * Sends every result either to people as text or to scripts as compact one-line JSON, with
 * failures on standard error and, in JSON mode, repeated as an error object on standard output. It
 * also lays out aligned tables and turns bus values into text or JSON. Each write flushes at once,
 * so lines appear in the order they are produced.
 */
#include "Output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace tarvixctl {

Output::Output(bool json) : json_(json), out_(stdout), err_(stderr) {}

void Output::result(const QString& text, const QJsonValue& json) {
  if (json_) {
    // QJsonDocument holds only an array or an object, so a lone value is first wrapped in a
    // one-element array. The brackets are then cut off: "idle" becomes ["idle"] and is written as
    // "idle"; 42 becomes [42] and is written as 42.
    const QJsonDocument document = json.isArray()    ? QJsonDocument(json.toArray())
                                   : json.isObject() ? QJsonDocument(json.toObject())
                                                     : QJsonDocument(QJsonArray{json});
    QByteArray bytes = document.toJson(QJsonDocument::Compact);
    // A lone value is written as itself, not inside the array it needed.
    if (!json.isArray() && !json.isObject()) bytes = bytes.mid(1, bytes.size() - 2);
    out_ << bytes << '\n';
  } else {
    out_ << text << '\n';
  }
  out_.flush();
}

void Output::table(const QStringList& heading, const QList<QStringList>& rows) {
  // Column widths start from the heading and grow to the widest cell. Cells beyond the heading's
  // columns are not measured and get width 0 from widths.value.
  QList<qsizetype> widths;
  for (const QString& cell : heading) widths.append(cell.size());
  for (const QStringList& row : rows)
    for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], row.at(i).size());
  const auto line = [&](const QStringList& cells) {
    QString text;
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (i > 0) text += QStringLiteral("  ");
      // The last cell is not padded, so no line ends in spaces.
      text += i + 1 < cells.size() ? cells.at(i).leftJustified(widths.value(i)) : cells.at(i);
    }
    out_ << text << '\n';
  };
  line(heading);
  for (const QStringList& row : rows) line(row);
  out_.flush();
}

void Output::error(const QString& message, int number) {
  err_ << "tarvixctl: " << message;
  // Number 0 means there is no error number to show.
  if (number != 0) err_ << " (error " << number << ')';
  err_ << '\n';
  err_.flush();
  if (!json_) return;
  const QJsonObject body{{QStringLiteral("number"), number}, {QStringLiteral("message"), message}};
  out_ << QJsonDocument(QJsonObject{{QStringLiteral("error"), body}}).toJson(QJsonDocument::Compact) << '\n';
  out_.flush();
}

QString Output::text(const QVariant& value) {
  // A map shows its "text" entry, a list shows its elements' text joined by tabs, and a bool shows
  // as True or False.
  if (value.metaType().id() == QMetaType::QVariantMap) return value.toMap().value(QStringLiteral("text")).toString();
  if (value.metaType().id() == QMetaType::QVariantList) {
    QStringList parts;
    for (const QVariant& element : value.toList()) parts.append(text(element));
    return parts.join(QLatin1Char('\t'));
  }
  if (value.metaType().id() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return value.toString();
}

QJsonValue Output::toJson(const QVariant& value) {
  // Lists are converted element by element, so nested lists follow the same rule; other values use
  // QJsonValue::fromVariant.
  if (value.metaType().id() == QMetaType::QVariantList) {
    QJsonArray array;
    for (const QVariant& element : value.toList()) array.append(toJson(element));
    return array;
  }
  return QJsonValue::fromVariant(value);
}

}  // namespace tarvixctl
