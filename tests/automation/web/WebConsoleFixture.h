#pragma once

#include <QByteArray>
#include <QMap>
#include <memory>

#include "automation/web/WebConsole.h"
#include "mainwindow/windows/frmMain.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {

// One answer of the console as a client received it.
struct HttpAnswer {
  int status = 0;
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;
};

// The real main window (hidden) with its web console on a free port of
// 127.0.0.1, its token in the test's folder, and a signed-in session.
class WebConsoleFixture : public ProjectFixture {
 protected:
  WebConsoleFixture();
  ~WebConsoleFixture() override;

  qint32 addScript(const QString& name, const QString& source, const QString& startup = {});
  QByteArray token() const;
  QByteArray hostHeader() const;
  QByteArray origin() const { return "http://" + hostHeader(); }

  // Sends the bytes as they are and waits for the whole answer.
  HttpAnswer exchange(const QByteArray& bytes);
  // A request with the session's cookie (and for POST its anti-forgery
  // token and a JSON body) unless the extra headers say otherwise.
  HttpAnswer get(const QByteArray& path, const QByteArray& extraHeaders = {});
  HttpAnswer post(const QByteArray& path, const QByteArray& body = "{}", const QByteArray& extraHeaders = {},
                  bool withCsrf = true);
  QByteArray signIn();

  std::unique_ptr<frmMain> window;
  std::unique_ptr<web::WebConsole> console;
  QByteArray session;
  QByteArray csrf;
};

}  // namespace tarvix::test
