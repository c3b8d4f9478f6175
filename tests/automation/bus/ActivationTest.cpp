#include <gtest/gtest.h>

#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "PrivateBus.h"
#include "automation/bus/BusNames.h"

namespace tarvix::test {
namespace {

// The bus starts "tarvix --automation" from the activation file the build
// writes, when a client first calls the name; the program then answers with
// no window on screen.
TEST(ActivationTest, CallingTheNameStartsTarvixForAutomationWithNoVisibleWindow) {
  QTemporaryDir home;
  PrivateBus bus(QStringLiteral(TARVIX_BIN_DIR "/../share/dbus-1/services"),
                 {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config")),
                  QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data")),
                  // Its own runtime folder: a program the developer runs does not make it a second start.
                  QStringLiteral("XDG_RUNTIME_DIR=") + home.path()});
  ASSERT_TRUE(bus.ok());
  QDBusConnection client = bus.connect(QStringLiteral("activation-client"));

  QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, bus::kProjectPath,
                                                        bus::interfaceName(QStringLiteral("Project")), QStringLiteral("WindowVisible"));
  const QDBusMessage reply = PrivateBus::call(client, message, 60000);
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString() << " " << reply.errorMessage().toStdString();
  EXPECT_FALSE(reply.arguments().value(0).value<QDBusVariant>().variant().toBool());

  message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
  message.setArguments({bus::kServiceName});
  const uint pid = PrivateBus::call(client, message).arguments().value(0).toUInt();
  ASSERT_GT(pid, 0u);
  QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
  ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
  const QList<QByteArray> words = commandLine.readAll().split('\0');
  EXPECT_TRUE(words.value(0).endsWith("/tarvix"));
  EXPECT_EQ(words.value(1), QByteArray("--automation"));
  ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace
}  // namespace tarvix::test
