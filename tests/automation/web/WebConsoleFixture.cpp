#include "WebConsoleFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include "project/Project.h"

namespace tarvix::test {

WebConsoleFixture::WebConsoleFixture() {
  // The window makes its own project.
  project.reset();
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  web::WebConsoleConfig config;
  // Port 0 lets the system pick a free port, which is read back through console->port().
  config.port = 0;
  config.tokenPath = path(QStringLiteral("config/web-console.token"));
  console = std::make_unique<web::WebConsole>(*window, config);
  EXPECT_TRUE(console->start()) << console->errorText().toStdString();
  // The order matters here. signIn needs the started console and its token file, and the session
  // request needs the cookie that signIn returns.
  session = signIn();
  const HttpAnswer answer = get("/api/session");
  // The anti-forgery token is read from the JSON of /api/session, and post sends it as
  // X-Tarvix-Csrf.
  csrf = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("csrf")).toString().toLatin1();
}

WebConsoleFixture::~WebConsoleFixture() {
  // The console is destroyed before the window it was built on.
  console.reset();
  window.reset();
}

qint32 WebConsoleFixture::addScript(const QString& name, const QString& source, const QString& startup) {
  Project& project = window->project();
  // The next instance number is read before AddIxoScript and returned so tests can address the
  // script by it.
  const qint32 number = project.nextInstanceNumber();
  EXPECT_TRUE(project.AddIxoScript(writeScript(name, source), startup, true, false, false, {})) << name.toStdString();
  return number;
}

QByteArray WebConsoleFixture::token() const {
  // trimmed drops surrounding whitespace such as a final newline in the token file.
  return ProjectFixture::readFile(path(QStringLiteral("config/web-console.token"))).trimmed();
}

QByteArray WebConsoleFixture::hostHeader() const { return "127.0.0.1:" + QByteArray::number(console->port()); }

HttpAnswer WebConsoleFixture::exchange(const QByteArray& bytes) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), console->port());
  EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
  socket.write(bytes);
  QByteArray received;
  // The loop reads until the console closes the connection, so an answer that keeps the connection
  // open fails this wait after 15 seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
      },
      15000));
  received += socket.readAll();
  HttpAnswer answer;
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  // Without a blank line ending the head, the answer keeps status 0 and has no headers or body.
  if (headEnd < 0) return answer;
  // Lines are split on line feeds only, and trimming each header value removes the trailing
  // carriage return.
  const QList<QByteArray> lines = received.left(headEnd).split('\n');
  // The status is the second space-separated field, so HTTP/1.1 303 See Other gives 303.
  answer.status = lines.first().split(' ').value(1).toInt();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    // A line without a colon has index -1, so that whole line becomes both name and value.
    answer.headers.insert(lines[i].left(colon).toLower(), lines[i].mid(colon + 1).trimmed());
  }
  answer.body = received.mid(headEnd + 4);
  return answer;
}

HttpAnswer WebConsoleFixture::get(const QByteArray& path, const QByteArray& extraHeaders) {
  return exchange("GET " + path + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\nCookie: tarvix_session=" + session +
                  "\r\n" + extraHeaders + "\r\n");
}

HttpAnswer WebConsoleFixture::post(const QByteArray& path, const QByteArray& body, const QByteArray& extraHeaders,
                                   bool withCsrf) {
  QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\nCookie: tarvix_session=" + session +
                    "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
  // A caller's own Content-Type replaces the JSON default, which lets tests send form bodies.
  if (!extraHeaders.contains("Content-Type")) head += "Content-Type: application/json\r\n";
  if (withCsrf) head += "X-Tarvix-Csrf: " + csrf + "\r\n";
  // extraHeaders come last in the head, so callers can add Origin, or their own anti-forgery
  // header when withCsrf is false.
  return exchange(head + extraHeaders + "\r\n" + body);
}

QByteArray WebConsoleFixture::signIn() {
  // Signing in is a GET of / carrying the token in the query, and the session id comes back in
  // Set-Cookie.
  const HttpAnswer answer = exchange("GET /?token=" + token() + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\n\r\n");
  const QByteArray cookie = answer.headers.value("set-cookie");
  const qsizetype equals = cookie.indexOf('=');
  // This keeps the text between the first = and the first ;, so tarvix_session=abc; HttpOnly gives
  // abc.
  return cookie.mid(equals + 1, cookie.indexOf(';') - equals - 1);
}

}  // namespace tarvix::test
