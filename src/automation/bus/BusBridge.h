#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchObject.h"

#include <QDBusMessage>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "automation/bus/BusValue.h"

namespace tarvix::bus {

// What answers at one object path: a dispatch object published under an
// interface, optionally limited to some of its members, with the signals
// the server emits there (introspection elements).
struct PublishedNode {
  QString interfaceName;
  ObjectRef object;
  QStringList members;  // empty: every member the object declares
  QString signalXml;
};

// The one generic bridge from dispatch objects to the bus, registered as a
// virtual object over a whole subtree: every method call, property access
// and introspection request below the root is answered from the member table
// of the object found at the path (see BusMembers.h for the mapping and
// BusValue.h for the values). Automation errors become D-Bus errors named
// kErrorPrefix + number, carrying the description.
class BusBridge final : public QDBusVirtualObject {
 public:
  // The object at a path (nothing: no object there), and the names of the
  // child nodes below a path (for introspection).
  using Resolver = std::function<std::optional<PublishedNode>(const QString& path)>;
  using Children = std::function<QStringList(const QString& path)>;

  BusBridge(Resolver resolver, Children children, ObjectPaths paths, QObject* parent = nullptr);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // The unique bus name of the client whose call is being answered, "" when
  // no call is.
  static QString currentCaller();

  // While held (the project is being opened or closed), calls wait: each is
  // kept with its reply delayed and answered in order once the last hold
  // ends, so that none lands on a project half closed or half opened.
  void hold() { ++held_; }
  void release();

 private:
  struct Waiting {
    QDBusMessage message;
    QDBusConnection connection;
  };
  void answerWaiting();
  void respond(const QDBusMessage& message, const QDBusConnection& connection);

  QDBusMessage answer(const QDBusMessage& message);
  QDBusMessage answerProperties(const QDBusMessage& message, const PublishedNode& node);
  QDBusMessage invoke(const QDBusMessage& message, const PublishedNode& node, const QString& member, CallKind kind,
                      const QVariantList& arguments);

  Resolver resolver_;
  Children children_;
  ObjectPaths paths_;
  int held_ = 0;
  QList<Waiting> waiting_;
};

}  // namespace tarvix::bus
