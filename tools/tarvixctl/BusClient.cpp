/*
 * Sends method calls over the session D-Bus to the program's published objects and turns both
 * replies and failures into forms the command-line tool can print. The constructor checks that the
 * bus address is local and that a connection exists, and stores any failure in error_. call()
 * builds the message, refuses oversized arguments, wraps each argument in a QDBusVariant and
 * blocks for the reply within the configured timeout. It then either converts the first reply
 * argument with plain() or maps the error name to a CallError through errorOf(). plain() and
 * readArgument() call each other to unwrap nested variants, arrays and structures.
 */
#include "BusClient.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <functional>

#include "automation/bus/BusAddress.h"
#include "automation/bus/BusNames.h"
#include "automation/bus/BusSize.h"

namespace tarvixctl {

namespace {

// Used when TARVIXCTL_TIMEOUT is unset, is not an integer, or is zero or negative.
constexpr int kDefaultTimeoutSeconds = 30;

// TARVIXCTL_TIMEOUT (seconds) for calls that may take long.
int callTimeoutSeconds() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("TARVIXCTL_TIMEOUT", &ok);
  // ok is false when the variable is unset or not an integer. "120" gives 120, while "0" or "-5"
  // parse but fail the positive check and give 30.
  return ok && seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

const QString kNotRunning = QStringLiteral(
    "Tarvix is not running: nothing answers as %1 on the session bus. Start it, or install its D-Bus "
    "activation file so that the bus starts it.");

const QString kTooLarge = QStringLiteral("The value is larger than the bus accepts: %1 characters at most.");

// Reads exactly one element at the argument's current position, so the array and structure loops
// can call it again until atEnd(). Nested containers recurse through this function.
QVariant readArgument(const QDBusArgument& argument) {
  switch (argument.currentType()) {
    // Basic values still go through plain(), so for example an object path inside an array comes
    // back as its path text.
    case QDBusArgument::BasicType: return plain(argument.asVariant());
    case QDBusArgument::VariantType: {
      QDBusVariant inner;
      argument >> inner;
      return plain(inner.variant());
    }
    case QDBusArgument::ArrayType: {
      QVariantList list;
      argument.beginArray();
      while (!argument.atEnd()) list.append(readArgument(argument));
      argument.endArray();
      return list;
    }
    case QDBusArgument::StructureType: {
      QVariantList fields;
      argument.beginStructure();
      while (!argument.atEnd()) fields.append(readArgument(argument));
      argument.endStructure();
      // Any two-field structure is taken as the tagged (type code, text) form and becomes {"type",
      // "text"}. Other field counts stay a list, so a three-field structure (a, b, c) comes back
      // as [a, b, c].
      if (fields.size() == 2) return QVariantMap{{QStringLiteral("type"), fields.at(0)}, {QStringLiteral("text"), fields.at(1)}};
      return fields;
    }
    // Any other kind of argument, maps included, yields an empty QVariant.
    default: return {};
  }
}

const QString kBusy = QStringLiteral(
    "Tarvix is running but did not answer within %1 s: it is busy (opening or saving a large project, or a long "
    "call). Try again when it is done.");

// hasOwner: whether the program still holds its name on the bus; a call that
// timed out means a busy program then, not an absent one.
CallError errorOf(const QDBusMessage& reply, const std::function<bool()>& hasOwner) {
  const QString name = reply.errorName();
  // NoReply is tested here together with the owner check, before the not-running branch below. A
  // timeout while the name is still owned means busy; the same error with no owner falls through
  // to NotRunning.
  if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") && hasOwner())
    return {Failed, 0, kBusy.arg(callTimeoutSeconds())};
  if (name.startsWith(tarvix::bus::kErrorPrefix))
    return {Failed, name.mid(tarvix::bus::kErrorPrefix.size()).toInt(), reply.errorMessage()};
  if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
      name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
      name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ChildExited") ||
      name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
      name == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
    return {NotRunning, 0, kNotRunning.arg(tarvix::bus::kServiceName)};
  // The service answered, but no object is published at that path, which leads to exit code
  // NoTarget.
  if (name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
    return {NoTarget, 0, reply.errorMessage()};
  return {Failed, 0, reply.errorMessage()};
}

}  // namespace

// Recurses until no bus wrapper is left. A QDBusVariant holding an object path is unwrapped twice
// and ends as the path text.
QVariant plain(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) return plain(value.value<QDBusVariant>().variant());
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) return readArgument(value.value<QDBusArgument>());
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
  if (value.metaType().id() == QMetaType::QByteArray) {
    QVariantList bytes;
    // Each byte goes through uchar, so 0xFF comes back as 255 rather than -1.
    for (char byte : value.toByteArray()) bytes.append(static_cast<uchar>(byte));
    return bytes;
  }
  if (value.metaType().id() == QMetaType::QStringList) return QVariant(value.toStringList()).toList();
  return value;
}

// error_ stays empty, and ok() is true, only when both checks pass. Locality is checked first, so
// a non-local address is reported even when a connection exists.
BusClient::BusClient() : connection_(QDBusConnection::sessionBus()) {
  const QString address = tarvix::bus::sessionBusAddress();
  if (!tarvix::bus::isLocalBusAddress(address)) {
    error_ = {NotRunning, 0, QStringLiteral("The session bus address is not local; tarvixctl talks only to this machine: %1").arg(address)};
  } else if (!connection_.isConnected()) {
    error_ = {NotRunning, 0, QStringLiteral("No session bus: %1").arg(connection_.lastError().message())};
  }
}

// Joins the root, a slash and the relative path. "Mgr/Scripts/3" becomes the root followed by
// "/Mgr/Scripts/3".
QString BusClient::fullPath(const QString& path) { return tarvix::bus::kRootPath + QLatin1Char('/') + path; }

bool BusClient::call(const QString& path, const QString& className, const QString& member, const QVariantList& arguments,
                     QVariant* result) {
  QDBusMessage message = QDBusMessage::createMethodCall(tarvix::bus::kServiceName, fullPath(path),
                                                        tarvix::bus::interfaceName(className), member);
  // An oversized call is not sent at all: it could leave the program unable
  // to hear any later call.
  for (const QVariant& argument : arguments) {
    // Each argument is measured in the bus's own size terms. The first one over the limit sets
    // error_ and returns before the message gets any arguments.
    if (tarvix::bus::busSize(argument) > tarvix::bus::kMaxValueSize) {
      error_ = {Failed, 7, kTooLarge.arg(tarvix::bus::kMaxValueSize)};
      return false;
    }
  }
  QVariantList wrapped;
  // Every argument travels as a variant, so integers, texts and lists are all sent the same way
  // whatever their Qt type.
  for (const QVariant& argument : arguments) wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
  message.setArguments(wrapped);
  // Blocks this thread; the timeout is given in milliseconds, so the default 30 s becomes 30000.
  const QDBusMessage reply = connection_.call(message, QDBus::Block, callTimeoutSeconds() * 1000);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    // The owner query runs only if errorOf reaches the NoReply test, which costs one extra round
    // trip to the bus daemon. A failed query counts as no owner.
    error_ = errorOf(reply, [this] {
      const QDBusReply<bool> registered = connection_.interface()->isServiceRegistered(tarvix::bus::kServiceName);
      return registered.isValid() && registered.value();
    });
    return false;
  }
  // Only the first reply argument is kept. A reply without arguments gives an empty QVariant,
  // which plain() returns unchanged.
  if (result) *result = plain(reply.arguments().value(0));
  return true;
}

}  // namespace tarvixctl
