#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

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

// A folder of this user that no one else may enter or write to; not a
// symbolic link, which another user could point elsewhere.
bool isPrivateFolder(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// A file another user made: never this program's own lock or socket.
bool ownedByAnotherUser(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid != ::getuid();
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
  if (ownedByAnotherUser(lock_.fileName())) QFile::remove(lock_.fileName());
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
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && isPrivateFolder(runtime)) return runtime;
  const QString own = FallbackFolder();
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  return isPrivateFolder(own) ? own : QString();
}

QString SingleInstance::FallbackFolder() {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("tarvix-%1").arg(::getuid()));
}

QString SingleInstance::InstanceName() {
  return QStringLiteral("tarvix-%1-%2").arg(getuid()).arg(displayPart());
}

}  // namespace tarvix
