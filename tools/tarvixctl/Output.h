#pragma once

#include <QJsonValue>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace tarvixctl {

// Where results and messages go: plain text for people, or with --json one
// JSON document per result (one per line for followed signals) for scripts.
class Output {
 public:
  explicit Output(bool json);

  bool json() const { return json_; }
  // A result: its text form, or its JSON form.
  void result(const QString& text, const QJsonValue& json);
  // A table with a heading row; columns padded to their widest cell.
  void table(const QStringList& heading, const QList<QStringList>& rows);
  // A failure on standard error ("tarvixctl: ..."); with --json also as
  // {"error": {"number", "message"}} on standard output.
  void error(const QString& message, int number = 0);

  // The text and JSON forms of a plain value (see BusClient).
  static QString text(const QVariant& value);
  static QJsonValue toJson(const QVariant& value);

 private:
  bool json_;
  QTextStream out_;
  QTextStream err_;
};

}  // namespace tarvixctl
