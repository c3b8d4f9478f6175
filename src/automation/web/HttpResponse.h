#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>

namespace tarvix::web {

// One answer of the console. Every answer carries the same strict security
// headers: scripts, styles and connections only from the console itself, no
// framing, no sniffing, no caching, no referrer; the connection closes after it.
struct HttpResponse {
  int status = 200;
  QByteArray contentType;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;

  static HttpResponse json(const QJsonDocument& document, int status = 200);
  // {"error": message} with the status.
  static HttpResponse error(int status, const QString& message = {});
  static HttpResponse redirect(const QByteArray& location);

  void addHeader(const QByteArray& name, const QByteArray& value) { headers.append(qMakePair(name, value)); }

  QByteArray toBytes() const;
};

QByteArray reasonPhrase(int status);

}  // namespace tarvix::web
