/*
 * Builds the console's raw HTTP answers. Each response is a status, an optional content type, a
 * body and extra headers, and toBytes joins them behind a fixed block of security headers. The
 * json, error and redirect helpers fill the common cases, and reasonPhrase supplies the status
 * line's text.
 */
#include "automation/web/HttpResponse.h"

#include <QJsonObject>

namespace tarvix::web {

namespace {

const QByteArray kSecurityHeaders =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "X-Frame-Options: DENY\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Cross-Origin-Opener-Policy: same-origin\r\n"
    "Cross-Origin-Resource-Policy: same-origin\r\n"
    "Cache-Control: no-store\r\n"
    "Connection: close\r\n";

}  // namespace

// Status codes not listed fall back to "Error", so an unlisted code such as 418 still yields a
// well-formed status line.
QByteArray reasonPhrase(int status) {
  switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

HttpResponse HttpResponse::json(const QJsonDocument& document, int status) {
  return {status, "application/json; charset=utf-8", document.toJson(QJsonDocument::Compact), {}};
}

// An empty message takes the reason phrase, so error(404) gives the body {"error":"Not Found"}
// with status 404.
HttpResponse HttpResponse::error(int status, const QString& message) {
  return json(QJsonDocument(QJsonObject{{QStringLiteral("error"), message.isEmpty() ? QString::fromLatin1(reasonPhrase(status)) : message}}),
              status);
}

// Leaves contentType and body empty, so toBytes writes no Content-Type and writes "Content-Length:
// 0".
HttpResponse HttpResponse::redirect(const QByteArray& location) {
  HttpResponse response{303, {}, {}, {}};
  response.addHeader("Location", location);
  return response;
}

// The order is status line, the fixed security block, Content-Type when set, Content-Length
// always, the caller's headers, then a blank line and the body. Content-Length counts the body's
// bytes, not its characters.
QByteArray HttpResponse::toBytes() const {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
  out += kSecurityHeaders;
  if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  out += "\r\n";
  out += body;
  return out;
}

}  // namespace tarvix::web
