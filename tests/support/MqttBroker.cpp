/*
 * Runs a mosquitto process configured from files in the object's own temporary folder. prepare()
 * picks the port and writes the configuration, password file or certificates only once, so start()
 * after kill() brings the broker back on the same port with the same files. start() counts the
 * broker as up only once its port accepts a connection. run() executes helper tools, and like
 * start() it leaves the merged output in error_ on failure.
 */
#include "support/MqttBroker.h"

#include <unistd.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tarvix::test {

namespace {

constexpr int kWaitMs = 10000;

// Binds port 0 so the system assigns one, then frees it when probe is destroyed; gives 0 when
// binding fails.
int freePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

bool listening(int port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(port));
  return socket.waitForConnected(200);
}

}  // namespace

MqttBroker::MqttBroker(Access access) : access_(access) {}

MqttBroker::~MqttBroker() { kill(); }

bool MqttBroker::run(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(program, arguments);
  // A timeout, a crash and a non-zero exit code all count as failure.
  if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
    error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(tool.readAll());
    return false;
  }
  return true;
}

bool MqttBroker::makeCertificates() {
  const auto path = [this](const char* name) { return folder_.filePath(QString::fromLatin1(name)); };
  QFile extensions(path("server.ext"));
  if (!extensions.open(QIODevice::WriteOnly)) return false;
  extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n");
  extensions.close();
  const QString days = QStringLiteral("2");
  // Builds a self-signed test CA and a second, unrelated CA, then a server key and request signed
  // by the test CA with the extensions above; && stops at the first tool that fails.
  return run(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", days, "-subj",
                                         "/CN=Tarvix Test CA", "-keyout", path("ca.key"), "-out", path("ca.crt")}) &&
         run(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", days, "-subj",
                                         "/CN=Stranger CA", "-keyout", path("stranger.key"), "-out",
                                         path("stranger.crt")}) &&
         run(QStringLiteral("openssl"), {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                                         path("server.key"), "-out", path("server.csr")}) &&
         run(QStringLiteral("openssl"), {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey",
                                         path("ca.key"), "-CAcreateserial", "-days", days, "-extfile",
                                         path("server.ext"), "-out", path("server.crt")});
}

bool MqttBroker::prepare() {
  if (prepared_) return true;
  if (!folder_.isValid()) return false;
  port_ = freePort();
  QByteArray config = "listener " + QByteArray::number(port_) + " 127.0.0.1\npersistence false\n";
  // Run by the superuser, the broker would switch to its own user, which
  // cannot read the test's private folder.
  if (::geteuid() == 0) config += "user root\n";
  switch (access_) {
    case Access::Anonymous: config += "allow_anonymous true\n"; break;
    case Access::Password: {
      const QString passwords = folder_.filePath(QStringLiteral("passwords"));
      // An empty file is created first for mosquitto_passwd -b to add the user to.
      QFile(passwords).open(QIODevice::WriteOnly);
      if (!run(QStringLiteral("mosquitto_passwd"), {"-b", passwords, kUser, kPassword})) return false;
      config += "allow_anonymous false\npassword_file " + passwords.toUtf8() + "\n";
      break;
    }
    case Access::Tls:
      if (!makeCertificates()) return false;
      config += "allow_anonymous true\ncafile " + caFile().toUtf8() + "\ncertfile " +
                folder_.filePath(QStringLiteral("server.crt")).toUtf8() + "\nkeyfile " +
                folder_.filePath(QStringLiteral("server.key")).toUtf8() + "\n";
      break;
  }
  QFile file(folder_.filePath(QStringLiteral("mosquitto.conf")));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(config);
  prepared_ = true;
  return true;
}

bool MqttBroker::start() {
  if (!prepare()) return false;
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), folder_.filePath(QStringLiteral("mosquitto.conf"))});
  if (!process_.waitForStarted(kWaitMs)) {
    error_ = process_.errorString();
    return false;
  }
  // Polls every 100 ms for up to kWaitMs, 100 tries in all, and gives up early if the process has
  // exited, for example on a bad configuration, so that its output in error_ explains why.
  for (int waited = 0; waited < kWaitMs; waited += 100) {
    if (listening(port_)) return true;
    if (process_.state() != QProcess::Running) break;
    QThread::msleep(100);
  }
  error_ = QString::fromLocal8Bit(process_.readAll());
  return false;
}

void MqttBroker::kill() {
  // Does nothing when no broker runs, so the destructor may call it after an explicit kill.
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(kWaitMs);
}

}  // namespace tarvix::test
