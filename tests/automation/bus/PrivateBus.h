#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

namespace tarvix::test {

// A session bus of the test's own: a dbus-daemon with its own configuration
// in a temporary folder, listening on a unix socket there. Child processes
// started while it lives find it through DBUS_SESSION_BUS_ADDRESS; the
// previous value comes back when it ends.
class PrivateBus {
 public:
  // serviceDir: where the daemon looks for activation files ("" for none).
  // environment: extra variables for the programs the daemon starts.
  explicit PrivateBus(const QString& serviceDir = {}, const QStringList& environment = {});
  ~PrivateBus();

  bool ok() const { return !address_.isEmpty(); }
  const QString& address() const { return address_; }
  // A new connection to the bus under a name of its own.
  QDBusConnection connect(const QString& name);
  // Ends the daemon: every connection to it is lost.
  void stop();

  // Sends a call and runs the event loop until the answer (or a timeout)
  // arrives, so that a server in this same thread can answer it.
  static QDBusMessage call(QDBusConnection& connection, const QDBusMessage& message, int timeoutMs = 10000);

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QByteArray previousAddress_;
  QStringList names_;
};

// Records the signals it is connected to.
class SignalRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QDBusMessage> messages;

 public slots:
  void record(const QDBusMessage& message) { messages.append(message); }
};

}  // namespace tarvix::test
