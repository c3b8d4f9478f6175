#pragma once

#include <QString>

namespace tarvix {

// Broker passwords, kept out of the project file in a file of the user's
// config folder that only the user may read or write (mode 0600), one entry
// per user, host and port, so a project moved to another machine carries no
// secret.
class MqttPasswords {
 public:
  // folder: where the file lives; empty for $XDG_CONFIG_HOME/Tarvix.
  explicit MqttPasswords(QString folder = {});

  QString filePath() const;
  QString password(const QString& user, const QString& host, int port) const;
  // An empty password removes the entry. False when the file could not be
  // written; the old file then stays as it was.
  bool setPassword(const QString& user, const QString& host, int port, const QString& password) const;

 private:
  QString folder_;
};

}  // namespace tarvix
