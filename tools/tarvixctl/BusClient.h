#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tarvixctl {

// Why a command ended; the process exit code.
enum Exit : int { Ok = 0, Failed = 1, Usage = 2, NotRunning = 3, NoTarget = 4 };

// A failed call: the exit code it leads to, the automation error number (0
// when it was not an automation error) and the message to print.
struct CallError {
  Exit exit = Failed;
  int number = 0;
  QString message;
};

// Calls members of Tarvix's published objects. Arguments go as variants;
// results come back in plain Qt form: numbers, texts, Booleans, object paths
// as texts, arrays as QVariantList, and values the bus carries in the
// tagged (type code, text) form as QVariantMap {"type", "text"}.
class BusClient {
 public:
  // Connects to the session bus; ok() is false (with error()) when there is
  // none or its address is not local.
  BusClient();

  bool ok() const { return error_.message.isEmpty(); }
  const CallError& error() const { return error_; }
  QDBusConnection& connection() { return connection_; }

  // path: below the root ("Mgr", "Vars", "Mgr/Scripts/3"); className: the
  // published interface's class ("Vars", "IxoScript").
  bool call(const QString& path, const QString& className, const QString& member, const QVariantList& arguments = {},
            QVariant* result = nullptr);

  static QString fullPath(const QString& path);

 private:
  QDBusConnection connection_;
  CallError error_;
};

// Plain Qt form of a value received from the bus (see BusClient).
QVariant plain(const QVariant& value);

}  // namespace tarvixctl
