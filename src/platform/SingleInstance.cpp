#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tarvix {

namespace {

constexpr int kConnectTimeoutMs = 2000;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
// Followed by the percent-encoded UTF-8 path and a line end.
const QByteArray kOpenRequest = QByteArrayLiteral("open ");

// A display name as a file-name part: ":0" -> "_0".
QString displayPart() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = QStringLiteral("none");
  for (QChar& c : display) {
    if (!c.isLetterOrNumber() && c != u'.') c = u'_';
  }
  return display;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent),
      socketPath_(QDir(folder).filePath(name + QStringLiteral(".socket"))),
      lock_(QDir(folder).filePath(name + QStringLiteral(".lock"))) {
  lock_.setStaleLockTime(0);  // a lock is stale only when its process is gone
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, &SingleInstance::readRequests);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (socket->bytesAvailable() > 0) readRequests();
    }
  });
}

SingleInstance::~SingleInstance() {
  server_.close();
}

bool SingleInstance::claim(const QString& projectPath) {
  if (lock_.tryLock(0)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);  // left behind by a copy that crashed
    server_.listen(socketPath_);
    return true;
  }
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (socket.waitForConnected(kConnectTimeoutMs)) {
    socket.write(projectPath.isEmpty() ? kShowRequest
                                       : kOpenRequest + QFileInfo(projectPath).absoluteFilePath().toUtf8().toPercentEncoding() +
                                             '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
  }
  return false;
}

void SingleInstance::readRequests() {
  for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
    while (socket->canReadLine()) {
      const QByteArray request = socket->readLine();
      if (request == kShowRequest) {
        emit activationRequested();
      } else if (request.startsWith(kOpenRequest) && request.endsWith('\n')) {
        const QByteArray path = request.mid(kOpenRequest.size()).chopped(1);
        if (!path.isEmpty()) emit openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(path)));
      }
    }
  }
}

QString SingleInstance::DefaultFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString SingleInstance::InstanceName() {
  return QStringLiteral("tarvix-%1-%2").arg(getuid()).arg(displayPart());
}

}  // namespace tarvix
