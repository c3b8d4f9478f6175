#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchObject.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix::bus {

// How a dispatch object's members appear on the bus:
//  - a member that answers a method call or a property get is a method of
//    the same name taking its arguments as variants and returning one;
//    trailing optional arguments may be left out;
//  - a member that answers a property let (or set) is also a method
//    "Set<Name>" taking its arguments and then the value;
//  - a member whose get or let needs no argument is also a D-Bus property
//    of type "v" (org.freedesktop.DBus.Properties).
// Member names are matched without letter case, as scripts match them.
struct BusCall {
  QString member;  // the member's declared name
  CallKind kind;
};

// The published members of an object: every declared one, or only those
// named in `only` (compared without letter case) when it is not empty.
std::vector<MemberInfo> publishedMembers(const DispatchObject& object, const QStringList& only);

// What a method name calls, or nothing when no published member answers it.
std::optional<BusCall> methodCall(const std::vector<MemberInfo>& members, const QString& methodName);
// What reading (put = false) or writing a property calls, or nothing.
std::optional<BusCall> propertyCall(const std::vector<MemberInfo>& members, const QString& property, bool put);
// The names of the members readable as properties without arguments.
QStringList readableProperties(const std::vector<MemberInfo>& members);

// The introspection data of one interface: methods, properties, and the
// signal elements given as they are.
QString interfaceXml(const QString& interfaceName, const std::vector<MemberInfo>& members, const QString& signalXml);

}  // namespace tarvix::bus
