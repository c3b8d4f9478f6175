#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <memory>

#include "automation/web/WebSessions.h"
#include "platform/WebConsoleToken.h"

class QTcpServer;
class QTcpSocket;
class QWebSocketServer;

namespace tarvix {
class frmMain;
}

namespace tarvix::web {

struct HttpRequest;
struct HttpResponse;
class LiveFeed;
class WebApi;

// How the console listens.
struct WebConsoleConfig {
  quint16 port = 8765;           // 0: any free port (tests)
  bool otherComputers = false;   // false: 127.0.0.1 and ::1 only
  QString certificateFile;       // both set: HTTPS and WSS
  QString keyFile;
  QString tokenPath;             // empty: WebConsoleToken::defaultPath()
};

// The web console: a small HTTP/1.1 server on the program's event loop that
// serves the bundled pages (":/web/"), the JSON of WebApi, and hands the live
// connection at "/live" to LiveFeed.
//
// Access: "/?token=TOKEN" with the right token starts a session (an HttpOnly,
// SameSite=Strict cookie) and redirects to "/", which drops the token from
// the address bar; every other request needs that cookie (401 without it);
// a command (POST) also needs the session's anti-forgery token in the
// X-Tarvix-Csrf header and a JSON body; the live connection needs the
// console's own Origin. A wrong token is answered only after a delay that
// doubles with each failure from that address, held by a timer, never by
// blocking.
class WebConsole final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxConnections = 128;
  static constexpr int kIdleTimeoutMs = 10000;
  static constexpr int kMaxHeldAnswers = 32;
  static const QByteArray kSessionCookie;
  static const QByteArray kCsrfHeader;

  WebConsole(frmMain& window, WebConsoleConfig config, QObject* parent = nullptr);
  ~WebConsole() override;

  // Listens; false with errorText() when the port, the certificate or the
  // token file fails.
  bool start();
  bool isListening() const;
  const QString& errorText() const { return error_; }
  quint16 port() const { return port_; }
  // "http://HOST:PORT/?token=TOKEN": the address a user opens.
  QString address() const;
  int liveClients() const;

 private:
  bool listenOn(const QHostAddress& address, quint16 port);
  bool loadTls();
  void accept(QTcpServer* server);
  void serve(QTcpSocket* socket);
  // Answers once a whole request is there; true when the socket is handed on.
  bool handle(QTcpSocket* socket, const HttpRequest& request);
  HttpResponse respond(const HttpRequest& request, const QString& peer, bool* slowed);
  HttpResponse login(const HttpRequest& request, const QString& peer, bool* slowed);
  HttpResponse staticFile(const QString& path) const;
  bool originAllowed(const HttpRequest& request) const;
  std::optional<WebSessions::Session> sessionOf(const HttpRequest& request);
  void send(QTcpSocket* socket, const HttpResponse& response, int delayMs = 0);

  WebConsoleConfig config_;
  WebConsoleToken token_;
  WebSessions sessions_;
  QElapsedTimer clock_;
  std::unique_ptr<WebApi> api_;
  LiveFeed* live_ = nullptr;
  QWebSocketServer* upgrades_ = nullptr;
  QList<QTcpServer*> servers_;
  QSslConfiguration tlsConfiguration_;
  bool tls_ = false;
  quint16 port_ = 0;
  int connections_ = 0;
  QObject connectionCount_;  // receives the sockets' ends, whatever else they are disconnected from
  int heldAnswers_ = 0;
  QString error_;
};

}  // namespace tarvix::web
