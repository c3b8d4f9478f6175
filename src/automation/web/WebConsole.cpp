/*
 * Serves the console over plain HTTP or TLS on the program's event loop. start loads the token
 * and, when a certificate or key is set, the TLS files, then opens one listening server per
 * address. accept caps the open sockets, serve waits until a whole request is buffered, and handle
 * either passes a /live upgrade to the WebSocket server that feeds LiveFeed or builds a single
 * answer through respond. respond checks the method, the Host, the session cookie and, for a POST,
 * the Origin, the anti-forgery header and the JSON type before it reaches WebApi or a bundled
 * file. Each answer closes its connection, and send can hold an answer on a timer.
 */
#include "automation/web/WebConsole.h"

#include <QFile>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "automation/web/HttpRequest.h"
#include "automation/web/HttpResponse.h"
#include "automation/web/LiveFeed.h"
#include "automation/web/WebApi.h"
#include "lang/modLocale.h"

namespace tarvix::web {

const QByteArray WebConsole::kSessionCookie = "tarvix_session";
const QByteArray WebConsole::kCsrfHeader = "x-tarvix-csrf";

namespace {

constexpr int kSignInText = 27090;
constexpr int kCertificateText = 27091;
constexpr int kTokenFileText = 27092;
constexpr int kPortText = 27093;

const QString kLivePath = QStringLiteral("/live");

// Picks the type by extension only; the PNG fallback is reached only by ".png", since staticFile's
// name pattern admits no other extension.
QByteArray contentTypeOf(const QString& path) {
  if (path.endsWith(QLatin1String(".html"))) return "text/html; charset=utf-8";
  if (path.endsWith(QLatin1String(".js"))) return "text/javascript; charset=utf-8";
  if (path.endsWith(QLatin1String(".css"))) return "text/css; charset=utf-8";
  if (path.endsWith(QLatin1String(".svg"))) return "image/svg+xml";
  return "image/png";
}

// A private key in PEM form, whichever algorithm it is for.
QSslKey readKey(const QByteArray& pem) {
  // QSslKey must be told the algorithm before it parses, so each one is tried in turn. The first
  // key that parses is kept, and a null key comes back when none does.
  for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
    QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
    if (!key.isNull()) return key;
  }
  return {};
}

}  // namespace

// The WebSocket server never listens itself, hence NonSecureMode: sockets reach it through
// handleConnection after this class has accepted them, and on TLS they are already encrypted.
// clock_ starts here, so session times count from construction.
WebConsole::WebConsole(frmMain& window, WebConsoleConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), api_(std::make_unique<WebApi>(window)) {
  clock_.start();
  live_ = new LiveFeed(window, *api_, this);
  upgrades_ = new QWebSocketServer(QStringLiteral("Tarvix"), QWebSocketServer::NonSecureMode, this);
  connect(upgrades_, &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* socket = upgrades_->nextPendingConnection()) live_->add(socket);
  });
}

// LiveFeed holds a reference to *api_, and api_ as a member is destroyed before the QObject base
// deletes its children. Deleting live_ here ends the feed while WebApi still exists.
WebConsole::~WebConsole() {
  delete live_;
  live_ = nullptr;
}

bool WebConsole::isListening() const { return !servers_.isEmpty(); }

int WebConsole::liveClients() const { return live_ ? live_->clientCount() : 0; }

// A file that won't open and a file that won't parse give the same message, which names both
// paths.
bool WebConsole::loadTls() {
  QFile certificateFile(config_.certificateFile);
  QFile keyFile(config_.keyFile);
  const QList<QSslCertificate> chain =
      certificateFile.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(certificateFile.readAll()) : QList<QSslCertificate>();
  const QSslKey key = keyFile.open(QIODevice::ReadOnly) ? readKey(keyFile.readAll()) : QSslKey();
  if (chain.isEmpty() || key.isNull()) {
    error_ = LFormat(kCertificateText, config_.certificateFile, config_.keyFile);
    return false;
  }
  tlsConfiguration_ = QSslConfiguration::defaultConfiguration();
  tlsConfiguration_.setLocalCertificateChain(chain);
  tlsConfiguration_.setPrivateKey(key);
  // A browser is asked for no client certificate; access rests on the token and the session
  // cookie.
  tlsConfiguration_.setPeerVerifyMode(QSslSocket::VerifyNone);
  tls_ = true;
  return true;
}

bool WebConsole::start() {
  token_ = WebConsoleToken::loadOrCreate(config_.tokenPath.isEmpty() ? WebConsoleToken::defaultPath() : config_.tokenPath);
  if (!token_.isValid()) {
    error_ = LFormat(kTokenFileText, token_.errorText());
    return false;
  }
  // Setting either path turns TLS on. With only one of the two set, loadTls fails on the other and
  // start returns false.
  const bool wantTls = !config_.certificateFile.isEmpty() || !config_.keyFile.isEmpty();
  if (wantTls && !loadTls()) return false;
  if (config_.otherComputers) return listenOn(QHostAddress::Any, config_.port);
  if (!listenOn(QHostAddress::LocalHost, config_.port)) return false;
  // A machine without IPv6 still has the console on 127.0.0.1.
  const QString ipv4Error = error_;
  // Passing port_ rather than config_.port gives both loopback servers the same port when 0 was
  // asked and IPv4 got a free one.
  if (!listenOn(QHostAddress::LocalHostIPv6, port_)) error_ = ipv4Error;
  return true;
}

// Each server is a child of this and kept in servers_, so isListening is true once any listen
// succeeded. A server that failed is deleted at once and only error_ is kept.
bool WebConsole::listenOn(const QHostAddress& address, quint16 port) {
  QTcpServer* server = nullptr;
  if (tls_) {
    auto* secure = new QSslServer(this);
    secure->setSslConfiguration(tlsConfiguration_);
    secure->setHandshakeTimeout(kIdleTimeoutMs);
    server = secure;
  } else {
    server = new QTcpServer(this);
  }
  if (!server->listen(address, port)) {
    error_ = LFormat(kPortText, QString::number(port), server->errorString());
    delete server;
    return false;
  }
  // serverPort gives the real port when 0 (any free port) was asked.
  port_ = server->serverPort();
  servers_.append(server);
  // pendingConnectionAvailable is used instead of newConnection because a QSslServer emits it only
  // once the handshake has finished.
  connect(server, &QTcpServer::pendingConnectionAvailable, this, [this, server] { accept(server); });
  return true;
}

QString WebConsole::address() const {
  if (!isListening()) return {};
  const QString host = config_.otherComputers ? QHostInfo::localHostName() : QStringLiteral("127.0.0.1");
  return QStringLiteral("%1://%2:%3/?token=%4")
      .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"), host, QString::number(port_),
           QString::fromLatin1(token_.value()));
}

void WebConsole::accept(QTcpServer* server) {
  while (QTcpSocket* socket = server->nextPendingConnection()) {
    // Past kMaxConnections (128), sockets are aborted unread. The loop keeps going so the pending
    // queue still empties.
    if (connections_ >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++connections_;
    // The count is lowered by connectionCount_ rather than this, because send and handle call
    // socket->disconnect(this), which would also drop a connection whose receiver is this.
    connect(socket, &QObject::destroyed, &connectionCount_, [this] { --connections_; });
    serve(socket);
  }
}

void WebConsole::serve(QTcpSocket* socket) {
  // Room for the largest head and body together; the 413 check in readRequest depends on this
  // size.
  socket->setReadBufferSize(HttpRequestReader::kMaxHeadBytes + HttpRequestReader::kMaxBodyBytes);
  connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  // As the socket's child the timer dies with it. It aborts a client that sends no whole request
  // within 10 s.
  auto* idle = new QTimer(socket);
  idle->setSingleShot(true);
  connect(idle, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  idle->start(kIdleTimeoutMs);
  // Each readyRead parses everything buffered from the start with a fresh reader, through peek.
  // The bytes stay in the socket until handle, so the WebSocket server can still read the
  // handshake.
  auto readRequest = [this, socket, idle] {
    HttpRequestReader reader;
    const HttpRequestReader::State state = reader.read(socket->peek(socket->bytesAvailable()));
    if (state == HttpRequestReader::State::NeedMore) {
      // A full buffer that still holds no whole request never will.
      if (socket->bytesAvailable() >= socket->readBufferSize()) send(socket, HttpResponse::error(413));
      return;
    }
    // Once a request is whole or has failed, send's own timer takes over.
    idle->stop();
    if (state == HttpRequestReader::State::Failed) {
      send(socket, HttpResponse::error(reader.failureStatus()));
      return;
    }
    // The idle timer is removed only on handoff, so it can't abort a live connection later;
    // otherwise it stays stopped until the socket goes.
    if (handle(socket, reader.request())) idle->deleteLater();
  };
  connect(socket, &QIODevice::readyRead, this, readRequest);
  // Bytes already buffered when the socket is served would raise no new readyRead.
  if (socket->bytesAvailable() > 0) readRequest();
}

bool WebConsole::handle(QTcpSocket* socket, const HttpRequest& request) {
  if (request.path == kLivePath && request.isWebSocketUpgrade() && request.method == "GET") {
    if (!sessionOf(request)) {
      send(socket, HttpResponse::error(401));
      return false;
    }
    // Unlike a POST, the live connection must also carry an Origin header, because originAllowed
    // alone lets a missing one through.
    if (!originAllowed(request) || request.header("origin").isEmpty()) {
      send(socket, HttpResponse::error(403, QStringLiteral("origin not allowed")));
      return false;
    }
    // The WebSocket server reads the handshake itself from the socket.
    socket->disconnect(this);
    // A size of 0 lifts the read limit so WebSocket frames aren't capped. Disconnecting from this
    // first keeps readRequest from parsing the frames.
    socket->setReadBufferSize(0);
    upgrades_->handleConnection(socket);
    return true;
  }
  // The request bytes are drained before answering; the connection carries only this one answer.
  socket->read(socket->bytesAvailable());
  bool slowed = false;
  const HttpResponse response = respond(request, socket->peerAddress().toString(), &slowed);
  // delayFor is read after login has counted this try. A first wrong token therefore waits 250 ms,
  // a second 500 ms.
  send(socket, response, slowed ? sessions_.delayFor(socket->peerAddress().toString()) : 0);
  return false;
}

std::optional<WebSessions::Session> WebConsole::sessionOf(const HttpRequest& request) {
  const std::optional<QByteArray> id = request.cookie(kSessionCookie);
  if (!id) return std::nullopt;
  return sessions_.find(*id, clock_.elapsed());
}

bool WebConsole::originAllowed(const HttpRequest& request) const {
  const QByteArray origin = request.header("origin");
  if (origin.isEmpty()) return true;
  const QByteArray scheme = tls_ ? "https://" : "http://";
  return origin == scheme + request.header("host");
}

HttpResponse WebConsole::respond(const HttpRequest& request, const QString& peer, bool* slowed) {
  if (request.method != "GET" && request.method != "POST") {
    HttpResponse response = HttpResponse::error(405);
    response.addHeader("Allow", "GET, POST");
    return response;
  }
  // Only the names this machine answers to while others may not connect: a
  // page of another site that renamed itself to this address gets nothing.
  if (!config_.otherComputers) {
    const QByteArray host = request.header("host");
    const QByteArray port = ':' + QByteArray::number(port_);
    if (host != "127.0.0.1" + port && host != "[::1]" + port && host != "localhost" + port)
      return HttpResponse::error(403, QStringLiteral("unknown host"));
  }
  // Sign-in comes before the session check because the browser has no cookie yet. Any "/" that
  // carries a token query goes here, even from a signed-in browser.
  if (request.path == QLatin1String("/") && request.queryValue(QStringLiteral("token"))) return login(request, peer, slowed);
  const std::optional<WebSessions::Session> session = sessionOf(request);
  if (!session) return HttpResponse::error(401, LStr(kSignInText));
  if (request.path.startsWith(QLatin1String("/api/"))) {
    if (request.method == "POST") {
      // Only POSTs under /api/ face these three checks, in this order; a GET there needs the
      // cookie alone.
      if (!originAllowed(request)) return HttpResponse::error(403, QStringLiteral("origin not allowed"));
      if (!sessions_.csrfMatches(session->id, request.header(kCsrfHeader)))
        return HttpResponse::error(403, QStringLiteral("anti-forgery token missing or wrong"));
      if (!request.header("content-type").startsWith("application/json"))
        return HttpResponse::error(415, QStringLiteral("the body must be application/json"));
    }
    // Answered here because only this class holds the session and its anti-forgery token, which
    // the page fetches once.
    if (request.path == QLatin1String("/api/session"))
      return HttpResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("csrf"), QString::fromLatin1(session->csrf)}}));
    return api_->answer(request);
  }
  // Outside /api/ only pages are served, so a POST there gets 405.
  if (request.method != "GET") return HttpResponse::error(405);
  return staticFile(request.path == QLatin1String("/") ? QStringLiteral("/index.html") : request.path);
}

HttpResponse WebConsole::login(const HttpRequest& request, const QString& peer, bool* slowed) {
  // Guesses sent side by side are not even looked at while others wait.
  if (heldAnswers_ >= kMaxHeldAnswers) return HttpResponse::error(429);
  *slowed = sessions_.delayFor(peer) > 0;
  if (!token_.matches(request.queryValue(QStringLiteral("token"))->toLatin1())) {
    sessions_.failed(peer);
    *slowed = true;
    return HttpResponse::error(401, LStr(kSignInText));
  }
  sessions_.succeeded(peer);
  const WebSessions::Session session = sessions_.start(clock_.elapsed());
  HttpResponse response = HttpResponse::redirect("/");
  // Secure is added only on TLS, since a browser would not send a Secure cookie back over http.
  response.addHeader("Set-Cookie", kSessionCookie + '=' + session.id + "; Path=/; HttpOnly; SameSite=Strict" +
                                       (tls_ ? "; Secure" : ""));
  return response;
}

HttpResponse WebConsole::staticFile(const QString& path) const {
  // Segments may use only lowercase letters, digits, "_" and "-", with one known extension, so
  // "..", "//" or uppercase names never reach the resource lookup. respond has already turned "/"
  // into "/index.html".
  static const QRegularExpression kName(QStringLiteral("^(/[a-z0-9_-]+)+\\.(html|js|css|svg|png)$"));
  QFile file(QStringLiteral(":/web") + path);
  if (!kName.match(path).hasMatch() || !file.open(QIODevice::ReadOnly)) return HttpResponse::error(404);
  return {200, contentTypeOf(path), file.readAll(), {}};
}

void WebConsole::send(QTcpSocket* socket, const HttpResponse& response, int delayMs) {
  // Cutting this socket's links to this removes readRequest, so more bytes on the socket bring no
  // second answer.
  socket->disconnect(this, nullptr);
  const QByteArray bytes = response.toBytes();
  // bytes is captured by value because a delayed write runs after this call returns.
  auto write = [socket, bytes] {
    socket->write(bytes);
    // disconnectFromHost closes only after the pending bytes are written; the timer below covers a
    // peer that never takes them.
    socket->disconnectFromHost();
    // A peer that reads nothing does not keep the connection.
    QTimer::singleShot(kIdleTimeoutMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
  };
  if (delayMs <= 0) {
    write();
    return;
  }
  // The count is lowered by a timer owned by this, not the socket, so it still falls when the
  // socket is destroyed before the delay ends.
  ++heldAnswers_;
  QTimer::singleShot(delayMs, socket, write);
  QTimer::singleShot(delayMs, this, [this] { --heldAnswers_; });
}

}  // namespace tarvix::web
