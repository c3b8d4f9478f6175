/*
 * Answers every D-Bus message below the registered root by resolving the path through the resolver
 * callback and running the call on the dispatch object found there. handleMessage queues calls
 * while held or while earlier ones still wait, and release schedules their answers. respond
 * records the caller's name around answer, which handles Introspect, the Properties interface and
 * plain method calls. invoke converts bus arguments to variants, calls the member and converts the
 * result back, turning memory and other standard exceptions into error replies.
 */
#include "automation/bus/BusBridge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <new>

#include "automation/bus/BusMembers.h"
#include "automation/bus/BusNames.h"
#include "automation/remote/RemotePrompts.h"

namespace tarvix::bus {

namespace {

const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kUnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString kUnknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// The name of the client being answered; set and restored only through CallerScope.
QString caller;

// Restores the previous name when it ends, so nested scopes unwind to the outer caller.
class CallerScope {
 public:
  explicit CallerScope(const QString& name) : outer_(caller) { caller = name; }
  ~CallerScope() { caller = outer_; }

 private:
  QString outer_;
};

QDBusMessage automationError(const QDBusMessage& message, const AutomationError& error) {
  return message.createErrorReply(kErrorPrefix + QString::number(error.number()), error.description());
}

}  // namespace

BusBridge::BusBridge(Resolver resolver, Children children, ObjectPaths paths, QObject* parent)
    : QDBusVirtualObject(parent), resolver_(std::move(resolver)), children_(std::move(children)), paths_(std::move(paths)) {}

QString BusBridge::currentCaller() { return caller; }

QString BusBridge::introspect(const QString& path) const {
  QString xml;
  try {
    // Resolver or listing failures only drop the interface; child nodes are still listed.
    if (const std::optional<PublishedNode> node = resolver_(path))
      xml += interfaceXml(node->interfaceName, publishedMembers(*node->object, node->members), node->signalXml);
  } catch (const AutomationError&) {
    // An object that cannot list itself now is shown without an interface.
  }
  for (const QString& child : children_(path)) xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
  return xml;
}

bool BusBridge::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // While any call still waits, new ones queue behind it even after the last hold ends, so calls
  // are answered in arrival order.
  if (held_ > 0 || !waiting_.isEmpty()) {
    // A delayed reply stops Qt from answering the call itself; respond sends the reply later.
    message.setDelayedReply(true);
    waiting_.append({message, connection});
    return true;
  }
  respond(message, connection);
  return true;
}

void BusBridge::respond(const QDBusMessage& message, const QDBusConnection& connection) {
  CallerScope scope(message.service());
  QDBusMessage reply;
  {
    remote::RemotePrompts quiet;
    reply = answer(message);
  }
  // Without a requested reply the call still runs but nothing is sent back.
  if (message.isReplyRequired()) connection.send(reply);
}

void BusBridge::release() {
  // Releases beyond the holds are ignored, so the count never goes below zero.
  if (held_ > 0) --held_;
  // Answered from the event loop, after the call that held them has been
  // answered itself.
  if (held_ == 0 && !waiting_.isEmpty()) QMetaObject::invokeMethod(this, &BusBridge::answerWaiting, Qt::QueuedConnection);
}

void BusBridge::answerWaiting() {
  // A waiting call may hold again (another open): the rest wait on.
  while (held_ == 0 && !waiting_.isEmpty()) {
    const Waiting next = waiting_.takeFirst();
    respond(next.message, next.connection);
  }
}

QDBusMessage BusBridge::answer(const QDBusMessage& message) {
  // Introspection is answered for any path, even one without an object: the fixed header, the
  // node's interface and signals if any, then its children.
  if (message.interface() == kIntrospectable && message.member() == QLatin1String("Introspect")) {
    const QString xml = QStringLiteral(
                            "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n"
                            "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
                            "    <method name=\"Introspect\"><arg name=\"xml\" type=\"s\" direction=\"out\"/></method>\n"
                            "  </interface>\n") +
                        introspect(message.path()) + QStringLiteral("</node>\n");
    return message.createReply(xml);
  }
  std::optional<PublishedNode> node;
  try {
    node = resolver_(message.path());
  } catch (const AutomationError& error) {
    return automationError(message, error);
  }
  // A node without an object is treated like no node.
  if (!node || !node->object)
    return message.createErrorReply(kUnknownObject, QStringLiteral("No object at %1").arg(message.path()));
  if (message.interface() == kProperties) return answerProperties(message, *node);
  // A call without an interface name is matched on the member alone.
  if (!message.interface().isEmpty() && message.interface() != node->interfaceName)
    return message.createErrorReply(kUnknownInterface, QStringLiteral("No interface %1 at %2").arg(message.interface(), message.path()));
  try {
    const std::optional<BusCall> call = methodCall(publishedMembers(*node->object, node->members), message.member());
    // A member outside the published list ends as an ObjectDoesNotSupport error reply.
    if (!call) raiseError(ErrorNumber::ObjectDoesNotSupport);
    return invoke(message, *node, call->member, call->kind, message.arguments());
  } catch (const AutomationError& error) {
    return automationError(message, error);
  }
}

QDBusMessage BusBridge::answerProperties(const QDBusMessage& message, const PublishedNode& node) {
  const QVariantList arguments = message.arguments();
  const auto text = [&](int i) { return i < arguments.size() ? arguments.at(i).toString() : QString(); };
  const QString method = message.member();
  // Get takes interface and property name, Set also the value, GetAll only the interface; any
  // other member or count is rejected.
  const bool shapeOk = (method == QLatin1String("Get") && arguments.size() == 2) ||
                       (method == QLatin1String("Set") && arguments.size() == 3) ||
                       (method == QLatin1String("GetAll") && arguments.size() == 1);
  if (!shapeOk) return message.createErrorReply(kInvalidArgs, QStringLiteral("Unknown Properties call"));
  // An empty interface name is accepted in place of the node's.
  if (!text(0).isEmpty() && text(0) != node.interfaceName)
    return message.createErrorReply(kUnknownInterface, QStringLiteral("No interface %1 at %2").arg(text(0), message.path()));
  try {
    const std::vector<MemberInfo> members = publishedMembers(*node.object, node.members);
    if (method == QLatin1String("GetAll")) {
      QVariantMap values;
      for (const QString& name : readableProperties(members)) {
        try {
          const QDBusMessage one = invoke(message, node, name, CallKind::PropertyGet, {});
          // Only successful reads enter the map, unwrapped from their bus variant; error replies
          // are dropped like thrown errors.
          if (one.type() == QDBusMessage::ReplyMessage) values.insert(name, one.arguments().value(0).value<QDBusVariant>().variant());
        } catch (const AutomationError&) {
          // A property that cannot be read now is left out.
        }
      }
      return message.createReply(QVariant::fromValue(values));
    }
    const bool put = method == QLatin1String("Set");
    const std::optional<BusCall> call = propertyCall(members, text(1), put);
    if (!call) raiseError(ErrorNumber::ObjectDoesNotSupport);
    QDBusMessage reply = invoke(message, node, call->member, call->kind, put ? QVariantList{arguments.at(2)} : QVariantList());
    // A successful Set answers with an empty reply; an error reply passes through unchanged.
    return put && reply.type() == QDBusMessage::ReplyMessage ? message.createReply() : reply;
  } catch (const AutomationError& error) {
    return automationError(message, error);
  }
}

QDBusMessage BusBridge::invoke(const QDBusMessage& message, const PublishedNode& node, const QString& member,
                               CallKind kind, const QVariantList& arguments) {
  // Automation errors go up to the caller's own handler, which builds the reply; running out of
  // memory and other standard exceptions become error replies here.
  try {
    std::vector<Variant> args;
    args.reserve(static_cast<std::size_t>(arguments.size()));
    // Object paths among the arguments become objects through the path callbacks, and results go
    // out the same way.
    for (const QVariant& argument : arguments) args.push_back(fromBus(argument, paths_));
    const int id = node.object->memberId(member);
    if (id == DispId::Unknown) raiseError(ErrorNumber::ObjectDoesNotSupport);
    const Variant result = node.object->invoke(id, kind, std::span<Variant>(args));
    return message.createReply(QVariant::fromValue(QDBusVariant(toBus(result, paths_))));
  } catch (const AutomationError&) {
    throw;
  } catch (const std::bad_alloc&) {
    return automationError(message, AutomationError(ErrorNumber::OutOfMemory));
  } catch (const std::exception&) {
    return automationError(message, AutomationError(ErrorNumber::InvalidProcedureCall));
  }
}

}  // namespace tarvix::bus
