#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tarvix::web {

// One HTTP/1.x request as the console reads it. Header names are kept in
// lower case; the target is split into its path (percent-decoded) and its
// query pairs (decoded, '+' read as a blank).
struct HttpRequest {
  QByteArray method;
  QString path;
  QList<QPair<QString, QString>> query;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // The first header of that (lower-case) name; empty when there is none.
  QByteArray header(const QByteArray& name) const;
  bool hasHeader(const QByteArray& name) const;
  std::optional<QString> queryValue(const QString& name) const;
  // The value of one cookie of the Cookie header.
  std::optional<QByteArray> cookie(const QByteArray& name) const;
  bool isWebSocketUpgrade() const;
};

// Reads a request from the bytes a connection has received so far. The head
// is limited to kMaxHeadBytes and kMaxHeaders lines, the body to
// kMaxBodyBytes and must come with Content-Length (no chunked bodies). A
// request that breaks a rule gives the status to answer with (400, 413, 431,
// 501 or 505) and nothing more is read from that connection.
class HttpRequestReader {
 public:
  static constexpr int kMaxHeadBytes = 8 * 1024;
  static constexpr int kMaxHeaders = 64;
  static constexpr int kMaxBodyBytes = 64 * 1024;

  enum class State { NeedMore, Ready, Failed };

  // Looks at the bytes (all that arrived, from the start of the request)
  // without keeping them; Ready leaves the request in request() and how many
  // bytes it took in consumed().
  State read(const QByteArray& bytes);

  const HttpRequest& request() const { return request_; }
  int consumed() const { return consumed_; }
  int failureStatus() const { return status_; }

 private:
  State fail(int status);
  bool parseHead(const QByteArray& head);

  HttpRequest request_;
  int consumed_ = 0;
  int status_ = 0;
};

}  // namespace tarvix::web
