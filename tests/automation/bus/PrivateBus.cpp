/*
 * Gives a test its own dbus-daemon. The constructor writes a session-bus configuration into a
 * temporary folder, starts the daemon on it, reads the address the daemon prints and points
 * DBUS_SESSION_BUS_ADDRESS at it. connect opens connections under names that the destructor closes
 * before it stops the daemon and restores the previous variable. call sends a message
 * asynchronously and runs a local event loop until the reply arrives, so a server in the calling
 * thread can answer it.
 */
#include "PrivateBus.h"

#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace tarvix::test {

namespace {

// The policy allows sending to any name, owning any name and eavesdropping, so tests can own the
// service name and watch its traffic.
QString configText(const QString& socketDir, const QString& serviceDir) {
  QString text = QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n"
                     "  <type>session</type>\n"
                     "  <listen>unix:dir=%1</listen>\n"
                     "  <auth>EXTERNAL</auth>\n"
                     // The limits of the usual session bus, which lets large calls through.
                     "  <limit name=\"max_incoming_bytes\">1000000000</limit>\n"
                     "  <limit name=\"max_outgoing_bytes\">1000000000</limit>\n"
                     "  <limit name=\"max_message_size\">1000000000</limit>\n")
                     .arg(socketDir);
  // With an empty serviceDir no servicedir element is written, and the daemon activates nothing.
  if (!serviceDir.isEmpty()) text += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceDir);
  text += QStringLiteral(
      "  <policy context=\"default\">\n"
      "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
      "    <allow eavesdrop=\"true\"/>\n"
      "    <allow own=\"*\"/>\n"
      "  </policy>\n"
      "</busconfig>\n");
  return text;
}

}  // namespace

// Each early return leaves address_ empty, so ok() reports false and the environment variable
// stays untouched. qgetenv returns a null array when the variable is unset, which lets the
// destructor tell unset apart from empty.
PrivateBus::PrivateBus(const QString& serviceDir, const QStringList& environment)
    : previousAddress_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
  const QString config = folder_.filePath(QStringLiteral("bus.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(configText(folder_.path(), serviceDir).toUtf8());
  file.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Each entry is split at its first '=': "A=b=c" sets A to "b=c", and an entry without '=' sets
  // its name to an empty value.
  for (const QString& entry : environment) env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
  daemon_.setProcessEnvironment(env);
  daemon_.setProcessChannelMode(QProcess::SeparateChannels);
  // --nofork keeps the daemon a direct child, so terminate() reaches it. --print-address=1 writes
  // the bus address to standard output.
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!daemon_.waitForStarted(5000)) return;
  // Waits up to 5 s for each chunk until a whole line is there. If output stops first, the line
  // read may be empty, and ok() then reports false.
  while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

PrivateBus::~PrivateBus() {
  // Named connections are closed before the daemon goes away.
  for (const QString& name : std::as_const(names_)) QDBusConnection::disconnectFromBus(name);
  stop();
  if (previousAddress_.isNull())
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
}

QDBusConnection PrivateBus::connect(const QString& name) {
  names_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

void PrivateBus::stop() {
  // Returns at once when the daemon has already ended, so an explicit stop() followed by the
  // destructor's call does not wait twice.
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.terminate();
  // Sends SIGTERM first, then SIGKILL after 5 s, and waits again for the kill to take effect.
  if (!daemon_.waitForFinished(5000)) daemon_.kill();
  daemon_.waitForFinished(5000);
}

QDBusMessage PrivateBus::call(QDBusConnection& connection, const QDBusMessage& message, int timeoutMs) {
  QDBusPendingCall pending = connection.asyncCall(message, timeoutMs);
  QDBusPendingCallWatcher watcher(pending);
  QEventLoop loop;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  // Qt finishes a timed-out call with an error, so the loop also ends on a timeout. A call that is
  // already finished skips the loop.
  if (!watcher.isFinished()) loop.exec();
  return pending.reply();
}

}  // namespace tarvix::test
