/*
 * Maps a dispatch object's members onto D-Bus names in both directions. publishedMembers picks the
 * members an object shows. methodCall and propertyCall turn an incoming method or property name
 * back into the declared member name and call kind. readableProperties and interfaceXml describe
 * the same members outward, so introspection and dispatch follow one rule. Each lookup goes
 * through findMember, which compares names without letter case, and through putKind and readKind,
 * which choose the call kind that a plain method or a Set method stands for.
 */
#include "automation/bus/BusMembers.h"

#include "automation/bus/BusNames.h"

namespace tarvix::bus {

namespace {

// A linear search: when two names differ only in letter case, the earlier one in the vector always
// wins.
const MemberInfo* findMember(const std::vector<MemberInfo>& members, QStringView name) {
  for (const MemberInfo& info : members)
    if (name.compare(info.name, Qt::CaseInsensitive) == 0) return &info;
  return nullptr;
}

// A let is preferred over a set when a member declares both, so Set<Name> and property writes
// reach the let.
const MemberInfo::Kind* putKind(const MemberInfo& info) {
  const MemberInfo::Kind* let = info.find(CallKind::PropertyLet);
  return let ? let : info.find(CallKind::PropertySet);
}

// A method kind wins over a property get, so a member that declares both is called as a method
// under its plain name.
const MemberInfo::Kind* readKind(const MemberInfo& info) {
  const MemberInfo::Kind* method = info.find(CallKind::Method);
  return method ? method : info.find(CallKind::PropertyGet);
}

void appendArguments(QString& xml, int count, const QString& direction, const QString& prefix = QStringLiteral("arg")) {
  for (int i = 1; i <= count; ++i)
    xml += QStringLiteral("      <arg name=\"%1%2\" type=\"v\" direction=\"%3\"/>\n").arg(prefix).arg(i).arg(direction);
}

// The arguments a method declares: all of them, or for an open-ended member
// the required ones (further arguments are accepted all the same).
int declaredArguments(const MemberInfo::Kind& kind) { return kind.maxArgs < 0 ? kind.minArgs : kind.maxArgs; }

// Nothing is noted for a fixed count. Otherwise the note gives how many arguments may be left out:
// minArgs 1 and maxArgs 3 give "2", and maxArgs -1 gives "unlimited".
void appendOptionalNote(QString& xml, const MemberInfo::Kind& kind) {
  if (kind.maxArgs == kind.minArgs) return;
  const QString optional = kind.maxArgs < 0 ? QStringLiteral("unlimited") : QString::number(kind.maxArgs - kind.minArgs);
  xml += QStringLiteral("      <annotation name=\"%1OptionalArguments\" value=\"%2\"/>\n").arg(kInterfacePrefix, optional);
}

}  // namespace

std::vector<MemberInfo> publishedMembers(const DispatchObject& object, const QStringList& only) {
  std::vector<MemberInfo> members = object.members();
  if (only.isEmpty()) return members;
  std::erase_if(members, [&](const MemberInfo& info) { return !only.contains(info.name, Qt::CaseInsensitive); });
  return members;
}

std::optional<BusCall> methodCall(const std::vector<MemberInfo>& members, const QString& methodName) {
  if (const MemberInfo* info = findMember(members, methodName); info && readKind(*info))
    return BusCall{info->name, readKind(*info)->kind};
  // This is tried only when no member answers the full name, so a declared method named like
  // SetPassword is called as itself. "SetHost" then looks up "Host", which needs a let or set
  // kind.
  if (methodName.startsWith(kSetPrefix, Qt::CaseInsensitive)) {
    if (const MemberInfo* info = findMember(members, QStringView(methodName).mid(kSetPrefix.size())); info && putKind(*info))
      return BusCall{info->name, putKind(*info)->kind};
  }
  return std::nullopt;
}

std::optional<BusCall> propertyCall(const std::vector<MemberInfo>& members, const QString& property, bool put) {
  const MemberInfo* info = findMember(members, property);
  if (!info) return std::nullopt;
  const MemberInfo::Kind* kind = put ? putKind(*info) : info->find(CallKind::PropertyGet);
  // A property must be usable without arguments. A get or let that needs an index, such as one
  // taking a setting name, can be reached only through the method form.
  if (!kind || kind->minArgs > 0) return std::nullopt;
  return BusCall{info->name, kind->kind};
}

QStringList readableProperties(const std::vector<MemberInfo>& members) {
  QStringList names;
  for (const MemberInfo& info : members) {
    const MemberInfo::Kind* get = info.find(CallKind::PropertyGet);
    if (get && get->minArgs == 0) names.append(info.name);
  }
  return names;
}

QString interfaceXml(const QString& interfaceName, const std::vector<MemberInfo>& members, const QString& signalXml) {
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(interfaceName);
  for (const MemberInfo& info : members) {
    if (const MemberInfo::Kind* kind = readKind(info)) {
      xml += QStringLiteral("    <method name=\"%1\">\n").arg(info.name);
      appendArguments(xml, declaredArguments(*kind), QStringLiteral("in"));
      xml += QStringLiteral("      <arg name=\"result\" type=\"v\" direction=\"out\"/>\n");
      appendOptionalNote(xml, *kind);
      xml += QStringLiteral("    </method>\n");
    }
    if (const MemberInfo::Kind* kind = putKind(info)) {
      xml += QStringLiteral("    <method name=\"%1%2\">\n").arg(kSetPrefix, info.name);
      appendArguments(xml, declaredArguments(*kind), QStringLiteral("in"));
      xml += QStringLiteral("      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n");
      appendOptionalNote(xml, *kind);
      xml += QStringLiteral("    </method>\n");
    }
    const MemberInfo::Kind* get = info.find(CallKind::PropertyGet);
    const MemberInfo::Kind* put = putKind(info);
    // Only argument-free get and put kinds become D-Bus properties, the same test propertyCall and
    // readableProperties apply.
    const bool readable = get && get->minArgs == 0;
    const bool writable = put && put->minArgs == 0;
    if (readable || writable) {
      const QString access = readable && writable ? QStringLiteral("readwrite") : readable ? QStringLiteral("read") : QStringLiteral("write");
      xml += QStringLiteral("    <property name=\"%1\" type=\"v\" access=\"%2\"/>\n").arg(info.name, access);
    }
  }
  xml += signalXml;
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

}  // namespace tarvix::bus
