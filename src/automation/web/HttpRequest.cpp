/*
 * Parses one HTTP/1.x request from the bytes a connection has collected. read finds the end of the
 * head, and parseHead fills request_ with the method, decoded path, query pairs and lowercased
 * headers. read then checks the body length and returns one of three results: NeedMore, Ready with
 * consumed_ set, or Failed with status_ holding an HTTP status.
 */
#include "automation/web/HttpRequest.h"

#include <QUrl>

namespace tarvix::web {

namespace {

// Accepts only the characters allowed in a method or header name; an empty word is refused.
bool isToken(const QByteArray& word) {
  if (word.isEmpty()) return false;
  for (char c : word) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                    c == '.' || c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == '\'' || c == '*' ||
                    c == '+' || c == '^' || c == '`' || c == '|' || c == '~';
    if (!ok) return false;
  }
  return true;
}

// Tab is the only control byte let through; bytes below 0x20 and 0x7f are refused.
bool hasControl(const QByteArray& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

QString decoded(const QByteArray& part, bool plusIsBlank) {
  QByteArray copy = part;
  // Only query parts turn '+' into a blank; in the path a '+' stays as it is.
  if (plusIsBlank) copy.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(copy));
}

}  // namespace

// Names are stored lowercased, so callers pass lowercase names; with repeated headers the first
// wins.
QByteArray HttpRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const {
  for (const auto& entry : headers) {
    if (entry.first == name) return true;
  }
  return false;
}

// A key written without '=' has an empty value: "?x=1+2&y" gives x as "1 2" and y as empty.
std::optional<QString> HttpRequest::queryValue(const QString& name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<QByteArray> HttpRequest::cookie(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key != "cookie") continue;
    // "a=1; b=2" splits to "a=1" and " b=2"; after trimming, name b returns "2". A pair with
    // nothing before '=' is skipped.
    for (const QByteArray& pair : value.split(';')) {
      const QByteArray trimmed = pair.trimmed();
      const qsizetype equals = trimmed.indexOf('=');
      if (equals > 0 && trimmed.left(equals) == name) return trimmed.mid(equals + 1);
    }
  }
  return std::nullopt;
}

bool HttpRequest::isWebSocketUpgrade() const {
  // Connection may list several tokens, so "keep-alive, Upgrade" passes.
  return header("upgrade").toLower() == "websocket" && header("connection").toLower().contains("upgrade");
}

HttpRequestReader::State HttpRequestReader::fail(int status) {
  status_ = status;
  return State::Failed;
}

// Scans from the start of bytes on every call, so the caller passes everything collected for this
// request and calls again after NeedMore.
HttpRequestReader::State HttpRequestReader::read(const QByteArray& bytes) {
  const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
  if (headEnd < 0) return bytes.size() > kMaxHeadBytes ? fail(431) : State::NeedMore;
  if (headEnd + 4 > kMaxHeadBytes) return fail(431);
  request_ = {};
  if (!parseHead(bytes.left(headEnd))) return State::Failed;
  qint64 length = 0;
  // Any transfer coding is answered 501, so the body length comes only from Content-Length, or is
  // zero.
  if (request_.hasHeader("transfer-encoding")) return fail(501);
  if (request_.hasHeader("content-length")) {
    bool ok = false;
    const QByteArray text = request_.header("content-length").trimmed();
    length = text.toLongLong(&ok);
    // Explicit signs are refused even where the number would parse.
    if (!ok || length < 0 || text.startsWith('+') || text.startsWith('-')) return fail(400);
    if (length > kMaxBodyBytes) return fail(413);
  }
  const qsizetype bodyStart = headEnd + 4;
  // Example: "GET / HTTP/1.1\r\nHost: a\r\n\r\n" puts headEnd at 23 and bodyStart at 27; with no
  // Content-Length the request is Ready and consumed_ is 27.
  if (bytes.size() - bodyStart < length) return State::NeedMore;
  request_.body = bytes.mid(bodyStart, length);
  consumed_ = static_cast<int>(bodyStart + length);
  return State::Ready;
}

bool HttpRequestReader::parseHead(const QByteArray& head) {
  QList<QByteArray> lines;
  qsizetype from = 0;
  while (true) {
    const qsizetype end = head.indexOf("\r\n", from);
    lines.append(head.mid(from, end < 0 ? -1 : end - from));
    if (end < 0) break;
    from = end + 2;
  }
  if (lines.size() - 1 > kMaxHeaders) return fail(431), false;
  const QList<QByteArray> parts = lines.first().split(' ');
  if (parts.size() != 3 || !isToken(parts[0])) return fail(400), false;
  // An unsupported HTTP version gets 505; anything not starting with HTTP/ is malformed and gets
  // 400.
  if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") return fail(parts[2].startsWith("HTTP/") ? 505 : 400), false;
  const QByteArray& target = parts[1];
  if (!target.startsWith('/') || hasControl(target)) return fail(400), false;
  request_.method = parts[0];
  const qsizetype question = target.indexOf('?');
  const QByteArray rawPath = question < 0 ? target : target.left(question);
  if (rawPath.contains('#')) return fail(400), false;
  request_.path = decoded(rawPath, false);
  if (question >= 0) {
    for (const QByteArray& pair : target.mid(question + 1).split('&')) {
      if (pair.isEmpty()) continue;
      const qsizetype equals = pair.indexOf('=');
      request_.query.append({decoded(equals < 0 ? pair : pair.left(equals), true),
                             equals < 0 ? QString() : decoded(pair.mid(equals + 1), true)});
    }
  }
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    const qsizetype colon = line.indexOf(':');
    // No folded lines, no blanks before the colon, no bare line breaks.
    if (colon <= 0 || !isToken(line.left(colon)) || hasControl(line)) return fail(400), false;
    request_.headers.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
  }
  return true;
}

}  // namespace tarvix::web
