/*
 * Keeps broker passwords in one JSON object on disk, keyed by user, host and port, which it reads
 * whole for each lookup and rewrites whole for each change.
 */
#include "mqtt/MqttPasswords.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvix {

namespace {

constexpr qint64 kMaxFileBytes = 1 << 20;

QString keyOf(const QString& user, const QString& host, int port) {
  return user + u'@' + host.trimmed().toLower() + u':' + QString::number(port);
}

}  // namespace

MqttPasswords::MqttPasswords(QString folder) : folder_(std::move(folder)) {
  if (folder_.isEmpty())
    folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tarvix");
}

QString MqttPasswords::filePath() const { return folder_ + QStringLiteral("/mqtt-passwords.json"); }

namespace {

QJsonObject readEntries(const QString& path) {
  QFile file(path);
  // A missing, unreadable or oversized file, or one that is not a JSON object, reads as no entries
  // at all.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

QString MqttPasswords::password(const QString& user, const QString& host, int port) const {
  return readEntries(filePath()).value(keyOf(user, host, port)).toString();
}

bool MqttPasswords::setPassword(const QString& user, const QString& host, int port, const QString& password) const {
  QJsonObject entries = readEntries(filePath());
  if (password.isEmpty())
    entries.remove(keyOf(user, host, port));
  else
    entries.insert(keyOf(user, host, port), password);
  if (!QDir().mkpath(folder_)) return false;
  // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
  // write leaves the old file as it was.
  QSaveFile file(filePath());
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Closed to everybody else before the secret goes in.
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
  file.write(QJsonDocument(entries).toJson());
  return file.commit();
}

}  // namespace tarvix
