/*
 * Builds a main window, publishes it through an AutomationServer on one connection to a private
 * bus, and opens a second connection as the client the tests call from. call wraps every argument
 * in a QDBusVariant and prefixes the root path and the interface name. value turns a reply into
 * the engine's Variant, and errorNumber reads the number from an error name.
 */
#include "BusFixture.h"

#include <QDBusVariant>
#include <QTest>

#include "automation/bus/BusValue.h"
#include "project/Project.h"

namespace tarvix::test {

BusFixture::BusFixture() {
  // The window makes its own project.
  project.reset();
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  serverConnection = bus.connect(QStringLiteral("server"));
  server = std::make_unique<bus::AutomationServer>(*window, serverConnection);
  started = server->start();
  client = bus.connect(QStringLiteral("client"));
}

BusFixture::~BusFixture() {
  // The server was built on a reference to the window, so it is destroyed first.
  server.reset();
  window.reset();
}

qint32 BusFixture::addScript(const QString& name, const QString& source, const QString& startup) {
  Project& project = window->project();
  // The number is read before adding, since it is the one the new script takes.
  const qint32 number = project.nextInstanceNumber();
  EXPECT_TRUE(project.AddIxoScript(writeScript(name, source), startup, true, false, false, {})) << name.toStdString();
  return number;
}

QDBusMessage BusFixture::call(const QString& path, const QString& className, const QString& member,
                              const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, bus::kRootPath + QLatin1Char('/') + path,
                                                        bus::interfaceName(className), member);
  QVariantList wrapped;
  for (const QVariant& argument : arguments) wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
  message.setArguments(wrapped);
  return PrivateBus::call(client, message);
}

Variant BusFixture::value(const QDBusMessage& reply) {
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString() << ": "
                                                       << reply.errorMessage().toStdString();
  // On an error reply the failure is already recorded above and an empty Variant is returned.
  if (reply.type() != QDBusMessage::ReplyMessage) return {};
  return bus::fromBus(reply.arguments().value(0), {});
}

int BusFixture::errorNumber(const QDBusMessage& reply) {
  // Any other reply, such as a bus-layer UnknownObject error, gives 0; a name of kErrorPrefix
  // followed by 438 gives 438.
  if (reply.type() != QDBusMessage::ErrorMessage || !reply.errorName().startsWith(bus::kErrorPrefix)) return 0;
  return reply.errorName().mid(bus::kErrorPrefix.size()).toInt();
}

void BusFixture::listen(const QString& path, const QString& className, const QString& name, SignalRecorder& recorder) {
  EXPECT_TRUE(client.connect(bus::kServiceName, bus::kRootPath + QLatin1Char('/') + path, bus::interfaceName(className),
                             name, &recorder, SLOT(record(QDBusMessage))));
}

bool BusFixture::waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace tarvix::test
